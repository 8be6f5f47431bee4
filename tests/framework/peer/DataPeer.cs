// The other side of the data-file tests, on the runtime's own binary formatter:
//   DataPeer read FILE         prints the table in FILE, one "key<TAB>type<TAB>value" line an entry
//   DataPeer write KIND FILE   writes a known table (KIND: all, empty, wrong-type)
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using Tandem;

static class DataPeer
{
    static int Main(string[] args)
    {
        Console.OutputEncoding = new UTF8Encoding(false);
        try {
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
            Console.Error.WriteLine("usage: DataPeer read FILE | write all|empty|wrong-type FILE");
            return 64;
        } catch (Exception e) {
            Console.Error.WriteLine(e);
            return 2;
        }
    }

    static int Read(string path)
    {
        object root;
        using (var stream = File.OpenRead(path)) root = new BinaryFormatter().Deserialize(stream);
        var table = root as Dictionary<string, object>;
        if (table == null) {
            Console.WriteLine("not a table: " + root.GetType());
            return 3;
        }
        var keys = new List<string>(table.Keys);
        keys.Sort(string.CompareOrdinal);
        foreach (var key in keys) Console.WriteLine(Quote(key) + "\t" + Describe(table[key]));
        return 0;
    }

    static string F(float v) { return v.ToString("R", CultureInfo.InvariantCulture); }
    static string D(double v) { return v.ToString("R", CultureInfo.InvariantCulture); }
    static float Bits(int bits) { return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0); }

    static string Describe(object value)
    {
        if (value == null) return "Null\tnull";
        if (value is int) return "Int32\t" + ((int)value).ToString(CultureInfo.InvariantCulture);
        if (value is long) return "Int64\t" + ((long)value).ToString(CultureInfo.InvariantCulture);
        if (value is float) return "Single\t" + F((float)value);
        if (value is double) return "Double\t" + D((double)value);
        if (value is bool) return "Boolean\t" + ((bool)value ? "true" : "false");
        if (value is string) return "String\t" + Quote((string)value);
        if (value is DataColor) { var c = (DataColor)value; return "Color\t(" + F(c.r) + ", " + F(c.g) + ", " + F(c.b) + ", " + F(c.a) + ")"; }
        if (value is DataVector2) { var v = (DataVector2)value; return "Vector2\t(" + F(v.x) + ", " + F(v.y) + ")"; }
        if (value is DataVector3) { var v = (DataVector3)value; return "Vector3\t(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ")"; }
        if (value is SecuredInt) { var s = (SecuredInt)value; return "SecuredInt\t" + (s.mask ^ s.scrambled); }
        if (value is SecuredLong) { var s = (SecuredLong)value; return "SecuredLong\t" + (s.mask ^ s.scrambled); }
        if (value is SecuredFloat) { var s = (SecuredFloat)value; return "SecuredFloat\t" + F(Bits(s.mask ^ s.scrambled)); }
        if (value is SecuredDouble) { var s = (SecuredDouble)value; return "SecuredDouble\t" + D(BitConverter.Int64BitsToDouble(s.mask ^ s.scrambled)); }
        if (value is GameData) {
            var g = (GameData)value;
            var colors = g.sectorColors == null ? "" : string.Join(", ", Array.ConvertAll(g.sectorColors, c => c.ToString(CultureInfo.InvariantCulture)));
            return "GameData\tHintIndex=" + g.HintIndex + " sectorColors=[" + colors + "]";
        }
        return "Unknown\t" + value.GetType();
    }

    static string Quote(string text)
    {
        var quoted = new StringBuilder("\"");
        foreach (char c in text) {
            switch (c) {
            case '"': quoted.Append("\\\""); break;
            case '\\': quoted.Append("\\\\"); break;
            case '\n': quoted.Append("\\n"); break;
            case '\r': quoted.Append("\\r"); break;
            case '\t': quoted.Append("\\t"); break;
            default:
                if (c < 0x20 || c == 0x7F) quoted.Append("\\x" + ((int)c).ToString("X2"));
                else quoted.Append(c);
                break;
            }
        }
        return quoted.Append('"').ToString();
    }

    static int Write(string kind, string path)
    {
        object root;
        if (kind == "all") root = Everything();
        else if (kind == "empty") root = new Dictionary<string, object>();
        else if (kind == "wrong-type") root = new Dictionary<string, int> { { "level", 3 } };
        else { Console.Error.WriteLine("unknown kind " + kind); return 64; }
        using (var stream = File.Create(path)) new BinaryFormatter().Serialize(stream, root);
        return 0;
    }

    // Kept in step with the table the C++ test expects from this peer.
    static Dictionary<string, object> Everything()
    {
        string shared = "shared text";
        var game = new GameData(3) { HintIndex = 2 };
        game.sectorColors[0] = 4; game.sectorColors[1] = 5; game.sectorColors[2] = 6;
        var noColors = new GameData(0) { sectorColors = null };
        return new Dictionary<string, object> {
            { "int", 42 },
            { "intMin", int.MinValue },
            { "long", 1L << 40 },
            { "float", 0.1f },
            { "double", Math.PI },
            { "yes", true },
            { "no", false },
            { "text", "h\u00e9llo \"w\u00f6rld\"\n\ttab" },
            { "empty", "" },
            { "shared1", shared },
            { "shared2", shared },
            { "color", new DataColor { r = 1f, g = 0.5f, b = 0.25f, a = 0.75f } },
            { "v2", new DataVector2 { x = 1.5f, y = -2f } },
            { "v3", new DataVector3 { x = 1f, y = 2f, z = 3e-7f } },
            { "secInt", new SecuredInt { mask = 0x5A5A5A5A, scrambled = 1234 ^ 0x5A5A5A5A } },
            { "secZero", new SecuredInt() },
            { "secLong", new SecuredLong { mask = 77, scrambled = (1L << 50) ^ 77 } },
            { "secFloat", new SecuredFloat { mask = 0x1234, scrambled = BitConverter.ToInt32(BitConverter.GetBytes(2.5f), 0) ^ 0x1234 } },
            { "secDouble", new SecuredDouble { mask = -99, scrambled = BitConverter.DoubleToInt64Bits(12.75) ^ -99 } },
            { "game", game },
            { "gameAgain", game },
            { "gameNoColors", noColors },
            { "nothing", null },
        };
    }
}

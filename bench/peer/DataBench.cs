// The runtime's own binary formatter on the table bench/data_file.cpp times: 500 entries of mixed
// types. Prints one "name<TAB>nanoseconds per run" line for encode, decode, save (with and without
// a sync to disk) and load, each the best of several rounds.
//   DataBench DIR [ROUNDS]
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Tandem;

static class DataBench
{
    const int Entries = 500;

    static Dictionary<string, object> MixedTable()
    {
        var table = new Dictionary<string, object>();
        for (int i = 0; i < Entries; ++i) {
            string key = "entry_" + i;
            switch (i % 10) {
            case 0: table[key] = i; break;
            case 1: table[key] = (long)i << 33; break;
            case 2: table[key] = i * 0.25f; break;
            case 3: table[key] = i / 7.0; break;
            case 4: table[key] = i % 3 == 0; break;
            case 5: table[key] = "text number " + i; break;
            case 6: table[key] = new DataColor { r = 0.1f, g = 0.2f, b = 0.3f, a = 1f }; break;
            case 7: table[key] = new DataVector3 { x = 1f, y = 2f, z = i }; break;
            case 8: table[key] = new SecuredInt { mask = 0x5A5A5A5A, scrambled = i ^ 0x5A5A5A5A }; break;
            default:
                table[key] = new SecuredDouble { mask = 77, scrambled = BitConverter.DoubleToInt64Bits(i * 1.5) ^ 77 };
                break;
            }
        }
        return table;
    }

    // The best time of `rounds` rounds, each long enough (about 50 ms) to swamp the clock.
    static double Best(int rounds, Action run)
    {
        run(); // warm: the first call compiles
        int perRound = 1;
        var clock = Stopwatch.StartNew();
        while (clock.ElapsedMilliseconds < 50) { run(); ++perRound; }
        double best = double.MaxValue;
        for (int r = 0; r < rounds; ++r) {
            clock.Restart();
            for (int i = 0; i < perRound; ++i) run();
            best = Math.Min(best, clock.Elapsed.TotalMilliseconds * 1e6 / perRound);
        }
        return best;
    }

    static int Main(string[] args)
    {
        if (args.Length < 1) { Console.Error.WriteLine("usage: DataBench DIR [ROUNDS]"); return 64; }
        string dir = args[0];
        int rounds = args.Length > 1 ? int.Parse(args[1]) : 5;
        var table = MixedTable();
        var formatter = new BinaryFormatter();
        var bytes = new MemoryStream();
        formatter.Serialize(bytes, table);
        byte[] encoded = bytes.ToArray();
        string path = Path.Combine(dir, "peer.dat");

        Console.WriteLine("encode\t" + Best(rounds, () => { var s = new MemoryStream(); formatter.Serialize(s, table); }));
        Console.WriteLine("decode\t" + Best(rounds, () => formatter.Deserialize(new MemoryStream(encoded))));
        Console.WriteLine("save\t" + Best(rounds, () => {
            using (var s = File.Create(path)) formatter.Serialize(s, table);
        }));
        Console.WriteLine("save_synced\t" + Best(rounds, () => {
            using (var s = new FileStream(path, FileMode.Create)) { formatter.Serialize(s, table); s.Flush(true); }
        }));
        Console.WriteLine("load\t" + Best(rounds, () => {
            using (var s = File.OpenRead(path)) formatter.Deserialize(s);
        }));
        return 0;
    }
}

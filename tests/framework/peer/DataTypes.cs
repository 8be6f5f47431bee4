// The records of the game's data files, as the assembly "LaneDash.Data" declares them for the
// runtime's binary formatter. Names, field names and field types match what the game writes.
using System;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Tandem
{
    // A secured number keeps its value as scrambled = bits(value) ^ mask.
    [Serializable] public struct SecuredInt { public int mask; public int scrambled; }
    [Serializable] public struct SecuredLong { public long mask; public long scrambled; }
    [Serializable] public struct SecuredFloat { public int mask; public int scrambled; }
    [Serializable] public struct SecuredDouble { public long mask; public long scrambled; }

    [Serializable] public struct DataColor { public float r, g, b, a; }
    [Serializable] public struct DataVector2 { public float x, y; }
    [Serializable] public struct DataVector3 { public float x, y, z; }

    [Serializable]
    public class GameData
    {
        public int HintIndex = -1;
        public int[] sectorColors;
        public GameData(int length) { sectorColors = new int[length]; }
    }
}

#pragma once

/// Which level the next run plays, relative to the stored progress or the level shown now.
enum class PlayType { Latest = 0, Next = 1, Restart = 2, RestartInPlace = 3 };

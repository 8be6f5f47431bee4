#pragma once

/// The map themes a level can be dressed in. The global configuration names a default one, so the
/// type lives below it.
enum class MapTheme { City = 0, Forest = 1, Empty = 2 };

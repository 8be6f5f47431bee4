#pragma once

/// The emoji a car shows over itself.
enum class EmojiType { Crash = 0, Consecutive = 1, NearMiss = 2 };

package com.quillfern.tandem.utils;

import lanedash.testhost.Recorder;

/** Haptics, recording their calls for the JNI test. */
public final class Vibrator {
    private Vibrator() {}

    public static void vibrate(long milliseconds) { Recorder.record("Vibrator", "vibrate", milliseconds); }

    public static void vibrate(long milliseconds, int amplitude) {
        Recorder.record("Vibrator", "vibrate", milliseconds, amplitude);
    }
}

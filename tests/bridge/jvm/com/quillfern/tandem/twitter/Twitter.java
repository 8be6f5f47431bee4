package com.quillfern.tandem.twitter;

import lanedash.testhost.Recorder;

/** The share sheet, recording its calls for the JNI test. */
public final class Twitter {
    private Twitter() {}

    public static void chooser(String message, String imagePath) {
        Recorder.record("Twitter", "chooser", message, imagePath);
    }
}

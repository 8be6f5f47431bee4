package com.quillfern.tandem.utils;

import lanedash.testhost.Recorder;

/** The app's directories, recording their calls for the JNI test. */
public final class FileUtils {
    private FileUtils() {}

    public static String getDocumentDirectory() {
        Recorder.record("FileUtils", "getDocumentDirectory");
        return Recorder.answer("FileUtils.getDocumentDirectory", null);
    }

    public static String getTemporaryDirectory() {
        Recorder.record("FileUtils", "getTemporaryDirectory");
        return Recorder.answer("FileUtils.getTemporaryDirectory", null);
    }
}

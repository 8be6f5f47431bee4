package com.quillfern.tandem.utils;

import lanedash.testhost.Recorder;

/** The platform's app store, recording its calls for the JNI test. */
public final class StoreUtils {
    private StoreUtils() {}

    public static void openStore(String appId) { Recorder.record("StoreUtils", "openStore", appId); }

    public static void openAppOrInGameStore(String appId) {
        Recorder.record("StoreUtils", "openAppOrInGameStore", appId);
    }

    public static void openDeveloperStore(String id) { Recorder.record("StoreUtils", "openDeveloperStore", id); }
}

package com.quillfern.tandem.notification;

import lanedash.testhost.Recorder;

/** Local notifications, recording their calls for the JNI test. */
public final class Notification {
    private Notification() {}

    public static void schedule(int code, int seconds, String title, String message, String iconName,
                                String largeIconName) {
        Recorder.record("Notification", "schedule", code, seconds, title, message, iconName, largeIconName);
    }

    public static void cancel(int code) { Recorder.record("Notification", "cancel", code); }
}

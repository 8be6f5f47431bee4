/*
 * Names the Java classes that the bridge addresses, in the dotted form that CallStaticJava
 * converts for FindClass.
 */
#pragma once

// The host app's Java classes, as the host app declares them.

struct UtilsAndroid {
    static constexpr const char* JavaClassName = "com.quillfern.tandem.utils.Utils";
    // Has the same value as StoreUtilsAndroid::JavaClassName, so a move of that Java class must be
    // made in both places.
    static constexpr const char* JavaStoreUtilsClassName = "com.quillfern.tandem.utils.StoreUtils";
};

struct StoreUtilsAndroid {
    static constexpr const char* JavaClassName = "com.quillfern.tandem.utils.StoreUtils";
};

struct VibratorAndroid {
    static constexpr const char* JavaClassName = "com.quillfern.tandem.utils.Vibrator";
};

struct NotificationAndroid {
    static constexpr const char* JavaClassName = "com.quillfern.tandem.notification.Notification";
};

struct FileUtilsAndroid {
    static constexpr const char* JavaClassName = "com.quillfern.tandem.utils.FileUtils";
};

struct TwitterAndroid {
    static constexpr const char* JavaClassName = "com.quillfern.tandem.twitter.Twitter";
};

package com.quillfern.tandem.utils;

import lanedash.testhost.Recorder;

/** The host app's general services, recording their calls for the JNI test. */
public final class Utils {
    private Utils() {}

    public static void showToast(String message) { Recorder.record("Utils", "showToast", message); }

    public static void showAlertDialog(String title, String message, String okButton, String cancelButton,
                                       String moreButton) {
        Recorder.record("Utils", "showAlertDialog", title, message, okButton, cancelButton, moreButton);
    }

    public static int getAppVersionCode() {
        Recorder.record("Utils", "getAppVersionCode");
        return Integer.parseInt(Recorder.answer("Utils.getAppVersionCode", "0"));
    }

    public static String getAppVersionName() {
        Recorder.record("Utils", "getAppVersionName");
        return Recorder.answer("Utils.getAppVersionName", null);
    }

    public static String getAdvertisingId() {
        Recorder.record("Utils", "getAdvertisingId");
        return Recorder.answer("Utils.getAdvertisingId", null);
    }

    public static void setFacebookUserId(String id) { Recorder.record("Utils", "setFacebookUserId", id); }

    public static void setFacebookUserProperty(String name, String value) {
        Recorder.record("Utils", "setFacebookUserProperty", name, value);
    }

    public static void setFacebookUserProperties(String json) {
        Recorder.record("Utils", "setFacebookUserProperties", json);
    }

    public static void setConsentStatus(int status) { Recorder.record("Utils", "setConsentStatus", status); }

    public static String getParameterDeeplink() {
        Recorder.record("Utils", "getParameterDeeplink");
        return Recorder.answer("Utils.getParameterDeeplink", null);
    }

    public static boolean isAppInstalled(String identifier) {
        Recorder.record("Utils", "isAppInstalled", identifier);
        return Boolean.parseBoolean(Recorder.answer("Utils.isAppInstalled", "false"));
    }

    public static void openApp(String identifier) { Recorder.record("Utils", "openApp", identifier); }

    public static void openFacebook(String pageId) { Recorder.record("Utils", "openFacebook", pageId); }

    public static void openTwitter(String username) { Recorder.record("Utils", "openTwitter", username); }

    public static void finishActivity() { Recorder.record("Utils", "finishActivity"); }

    public static int getFlag(String key) {
        Recorder.record("Utils", "getFlag", key);
        return Integer.parseInt(Recorder.answer("Utils.getFlag", "0"));
    }

    public static boolean isTablet() {
        Recorder.record("Utils", "isTablet");
        return Boolean.parseBoolean(Recorder.answer("Utils.isTablet", "false"));
    }

    public static String screenType() {
        Recorder.record("Utils", "screenType");
        return Recorder.answer("Utils.screenType", null);
    }

    public static void showRatePopup(String title, String message, String rateButton, String cancelButton) {
        Recorder.record("Utils", "showRatePopup", title, message, rateButton, cancelButton);
    }
}

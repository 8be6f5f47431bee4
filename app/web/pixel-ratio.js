// The canvas's pixels per CSS pixel, which SDL asks for when it sizes the canvas: the device's, up
// to the page's cap (LaneDashPage.pixelRatio). Linked after emscripten's own library, so this one
// answers in its place.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return LaneDashPage.pixelRatio();
  },
});

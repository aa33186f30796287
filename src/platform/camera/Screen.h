#pragma once

namespace platform {

// The size of the screen in pixels: a phone held upright unless the front-end says otherwise.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height);
    static void ResetStatics();

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
};

}  // namespace platform

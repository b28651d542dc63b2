#pragma once
// The built-in pictures: PNG renderings of each SVG source at the sizes a screen may want,
// built into the program as resources and decoded with WIC at the size they are drawn.
#include <windows.h>

#include <string>

namespace tk::win32 {

// Draws picture `source` ("target-3.svg") over `target` (device pixels), keeping its
// transparency; false when there is no such picture.
bool drawPicture(HDC dc, const std::string& source, const RECT& target);

// The picture as a cursor `size` pixels square, its hot spot given in the picture's design
// pixels (32 to a side) and scaled with it; null when there is no such picture.
HCURSOR pictureCursor(const std::string& source, int size, int hotX, int hotY);
// The picture as an icon `size` pixels square, or null.
HICON pictureIcon(const std::string& source, int size);

// Design pixels to device pixels at `dpi`.
inline int scaled(int pixels, UINT dpi) { return ::MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

}  // namespace tk::win32

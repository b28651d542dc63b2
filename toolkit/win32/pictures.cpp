/*
 * Finds a picture's PNG rendering in the program's resources, scales it with WIC and hands it on
 * as a bitmap, cursor or icon. drawPicture() goes through cachedBitmap(), which keeps decoded
 * bitmaps by source and size, while cursors and icons are decoded anew on each call. Both paths
 * meet in decode(), whose empty result means failure and becomes a null handle or false for the
 * caller. WIC is reached through COM, which must be initialised on the calling thread before the
 * first picture is asked for.
 */
#include "toolkit/win32/pictures.h"

#include <wincodec.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "toolkit/win32/text.h"

namespace tk::win32 {
namespace {

// The sizes renderings are made at; each picture has some of them.
constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// Drops the extension to get the resource's base name: "target-3.svg" becomes "target-3", and a
// name without a dot stays whole.
std::string stem(const std::string& source) {
  const std::size_t dot = source.rfind('.');
  return dot == std::string::npos ? source : source.substr(0, dot);
}

// A rendering's bytes: resource "TARGET-3-32" of type RCDATA.
bool findRendering(const std::string& name, int size, const void*& data, DWORD& length) {
  const std::wstring id = wide(name + "-" + std::to_string(size));
  HRSRC res = ::FindResourceW(nullptr, id.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!res) return false;
  // Resource memory stays mapped as long as the module is loaded, so data needs no freeing and may
  // be read in place.
  HGLOBAL handle = ::LoadResource(nullptr, res);
  data = handle ? ::LockResource(handle) : nullptr;
  length = ::SizeofResource(nullptr, res);
  return data && length > 0;
}

// Made once, on first use, and kept for the program's life. A failed attempt is kept as well: the
// null stays, and decode() then returns empty each time.
IWICImagingFactory* factory() {
  static IWICImagingFactory* f = [] {
    IWICImagingFactory* made = nullptr;
    ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&made));
    return made;
  }();
  return f;
}

// Holds one COM reference and releases it at the end of the scope, so the early returns in
// decode() need no clean-up of their own.
template <class T>
struct Com {
  T* p = nullptr;
  ~Com() {
    if (p) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
};

// Pixels of the rendering nearest above the wanted size, scaled to it: 32-bit BGRA, with the
// colours multiplied by alpha for drawing, straight for icons and cursors.
std::vector<std::uint8_t> decode(const std::string& source, int width, int height, bool premultiplied) {
  const std::string name = stem(source);
  const void* data = nullptr;
  DWORD length = 0;
  const int want = std::max(width, height);
  bool found = false;
  // The sizes rise, so the first hit is the smallest one that is big enough: for 36 that is 40, or
  // 48 if there is no 40. Shrinking keeps more detail than enlarging.
  for (int size : kSizes)
    if (size >= want && findRendering(name, size, data, length)) {
      found = true;
      break;
    }
  // Nothing is big enough, so take the largest there is: a wish for 300 ends at 256, or at 128 if
  // 256 is missing.
  for (auto it = std::rbegin(kSizes); !found && it != std::rend(kSizes); ++it)
    found = findRendering(name, *it, data, length);
  IWICImagingFactory* wic = factory();
  if (!found || !wic) return {};

  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  Com<IWICBitmapFrameDecode> frame;
  Com<IWICBitmapScaler> scaler;
  Com<IWICFormatConverter> converter;
  // Each step feeds the next, from stream to decoder, frame, scaler and converter, and the first
  // failure ends the chain. The stream reads the resource's bytes without copying them; the
  // const_cast merely satisfies the signature.
  if (FAILED(wic->CreateStream(stream.out())) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), length)) ||
      FAILED(wic->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) || FAILED(wic->CreateBitmapScaler(scaler.out())) ||
      FAILED(scaler->Initialize(frame.p, static_cast<UINT>(width), static_cast<UINT>(height),
                                WICBitmapInterpolationModeFant)) ||
      FAILED(wic->CreateFormatConverter(converter.out())) ||
      FAILED(converter->Initialize(scaler.p,
                                   premultiplied ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom)))
    return {};
  // Four bytes a pixel and no padding between rows, as dibOf() expects: 32 by 32 makes 4096 bytes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  if (FAILED(converter->CopyPixels(nullptr, static_cast<UINT>(width * 4), static_cast<UINT>(pixels.size()),
                                   pixels.data())))
    return {};
  return pixels;
}

// Needs width * height * 4 bytes. Rows of 32-bit pixels are aligned without padding, so one copy
// fills the whole bitmap. The caller owns the result.
HBITMAP dibOf(const std::vector<std::uint8_t>& pixels, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first, as WIC gives them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) std::copy(pixels.begin(), pixels.end(), static_cast<std::uint8_t*>(bits));
  return bitmap;
}

// Drawn pictures by source and size; sizes come and go as targets shrink, so it is kept small.
HBITMAP cachedBitmap(const std::string& source, int width, int height) {
  static std::map<std::tuple<std::string, int, int>, HBITMAP> cache;
  const auto key = std::make_tuple(source, width, height);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Past 512 entries the whole cache is dropped. No bitmap is in use then, as drawPicture()
  // deselects its own before it returns; callers must not keep a handle beyond the next call.
  if (cache.size() > 512) {
    for (auto& [k, bitmap] : cache)
      if (bitmap) ::DeleteObject(bitmap);
    cache.clear();
  }
  const std::vector<std::uint8_t> pixels = decode(source, width, height, true);
  HBITMAP bitmap = pixels.empty() ? nullptr : dibOf(pixels, width, height);
  // A null is stored too, so a missing picture is not searched for again at each paint.
  cache.emplace(key, bitmap);
  return bitmap;
}

// CreateIconIndirect() copies both bitmaps, so they are deleted here, and the new icon or cursor
// is the caller's to destroy. Windows ignores the hot spot for icons.
HICON iconOf(const std::string& source, int size, bool isIcon, int hotX, int hotY) {
  const std::vector<std::uint8_t> pixels = decode(source, size, size, false);
  if (pixels.empty()) return nullptr;
  HBITMAP colour = dibOf(pixels, size, size);
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, nullptr);
  ICONINFO info{isIcon ? TRUE : FALSE, static_cast<DWORD>(hotX), static_cast<DWORD>(hotY), mask, colour};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  return icon;
}

}  // namespace

bool drawPicture(HDC dc, const std::string& source, const RECT& target) {
  const int width = target.right - target.left, height = target.bottom - target.top;
  if (width <= 0 || height <= 0) return true;  // a hit target shrunk to nothing
  // The bitmap already has the target's size, so the blend below copies pixel for pixel without
  // stretching.
  HBITMAP bitmap = cachedBitmap(source, width, height);
  if (!bitmap) return false;
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  // AC_SRC_ALPHA expects colours already multiplied by alpha, which is why cachedBitmap() decodes
  // them that way; 255 adds no further fading.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::AlphaBlend(dc, target.left, target.top, width, height, memory, 0, 0, width, height, blend);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  return true;
}

// With a hot spot of 16 and a size of 48, the scaled one is 24.
HCURSOR pictureCursor(const std::string& source, int size, int hotX, int hotY) {
  // The hot spot is where the shot lands: it scales with the picture, or shots land off it.
  return iconOf(source, size, false, ::MulDiv(hotX, size, 32), ::MulDiv(hotY, size, 32));
}

HICON pictureIcon(const std::string& source, int size) { return iconOf(source, size, true, 0, 0); }

}  // namespace tk::win32

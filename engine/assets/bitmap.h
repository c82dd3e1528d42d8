// Bitmaps: in-memory images of runtime sprites and backgrounds.
//
// One byte order everywhere: a `CBitmap32` pixel is the word 0xAARRGGBB, so
// in memory the bytes are blue, green, red, alpha - the order of 32-bit
// device-independent bitmap rows (`TBitmap`). Decoded images, GL read-backs
// and texture uploads use red, green, blue, alpha bytes; every crossing
// between the two goes through `Bitmap_RGBAToPixels` / `Bitmap_PixelsToRGBA`
// (`BitmapLoader::Create` on the way in, bitmap_transfer.h on the way out),
// so a red pixel stays red whichever road it takes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CStream;

// Pixel format codes of `IBitmap`.
enum BitmapPixelFormat : int32_t {
    kBitmap1 = 1,
    kBitmap4 = 2,
    kBitmap8 = 3,
    kBitmap15 = 4,
    kBitmap16 = 5,
    kBitmap24 = 6,   // blue, green, red
    kBitmap32 = 7,   // blue, green, red, alpha
};

// Size of the header in front of a bitmap buffer's pixel rows (the BMP file
// header without its "BM" signature, then the 40-byte information header).
constexpr uint32_t kBitmapHeaderSize = 52;

// A device-independent bitmap with rows of 24 or 32 bits, top row first.
class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual bool LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetPixelFormat(int32_t format) = 0;
    virtual int32_t GetPixelFormat() const = 0;
    // The first pixel's address (buffer made on first use), with the given
    // row's address and the stride; null when the size cannot be held.
    virtual uint8_t* LockBits(int32_t row, uint8_t** rowAddress, int32_t* stride) = 0;
    virtual void UnlockBits(uint8_t* pixels) = 0;
    virtual void Assign(const IBitmap* other) = 0;
    virtual void Clear() = 0;
    virtual const void* PendingData() const = 0;
    // Adopts a 32-bit buffer (header and rows); false when the header does not
    // fit the buffer's size.
    virtual bool Attach(std::vector<uint8_t> buffer) = 0;
};

class TBitmap : public IBitmap {
public:
    static std::unique_ptr<TBitmap> Create();
    TBitmap() = default;

    // Reads a BMP file (any kind the image decoder takes) into 32-bit rows.
    bool LoadFromStream(CStream* stream) override;
    void SetWidth(int32_t width) override;
    int32_t GetWidth() const override { return m_Width; }
    void SetHeight(int32_t height) override;
    int32_t GetHeight() const override { return m_Height; }
    void SetPixelFormat(int32_t format) override;
    int32_t GetPixelFormat() const override { return m_Format; }
    uint8_t* LockBits(int32_t row, uint8_t** rowAddress, int32_t* stride) override;
    void UnlockBits(uint8_t* /*pixels*/) override {}
    void Assign(const IBitmap* other) override;
    void Clear() override;
    const void* PendingData() const override { return nullptr; }
    bool Attach(std::vector<uint8_t> buffer) override;

    int32_t GetStride() const { return m_Stride; }
    int32_t GetChangeCount() const { return m_Changes; }
    const std::vector<uint8_t>& Buffer() const { return m_Buffer; }

    // Bytes per row of a format and width (rows are not padded).
    static int32_t StrideFor(int32_t format, int32_t width);

private:
    void Recompute();
    std::vector<uint8_t> m_Buffer;   // header, then rows
    size_t m_PixelOffset = 0;
    int32_t m_Format = kBitmap32;
    int32_t m_Width = 0, m_Height = 0, m_Stride = 0;
    int32_t m_Changes = -1;
};

// Wraps decoded RGBA pixels as one 32-bit bitmap.
class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual int32_t GetFlags() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual std::unique_ptr<IBitmap> GetBitmap(int32_t i) const = 0;
};

class BitmapLoader : public IBitmapLoader {
public:
    // Copies width x height RGBA pixels (red first) into blue-first rows.
    static std::unique_ptr<BitmapLoader> Create(const uint8_t* rgba, int32_t width, int32_t height);
    int32_t GetFlags() const override { return 0; }
    int32_t GetCount() const override { return m_Count; }
    std::unique_ptr<IBitmap> GetBitmap(int32_t i) const override;

private:
    std::vector<uint8_t> m_Buffer;
    int32_t m_Count = 0;
};

struct BitmapBounds {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class CBitmap32 {
public:
    CBitmap32() = default;
    virtual ~CBitmap32() = default;
    CBitmap32(const CBitmap32& other) = default;
    CBitmap32& operator=(const CBitmap32& other) = default;
    // The w x h rectangle at (x, y); empty unless it lies inside the source.
    CBitmap32(const CBitmap32& source, int32_t x, int32_t y, int32_t w, int32_t h);
    // Every pixel the engine colour 0x00BBGGRR, opaque; sides at least 1.
    CBitmap32(int32_t w, int32_t h, uint32_t colour);
    // Gradient of kind 0..5 (horizontal, vertical, rectangle, ellipse, and
    // the mirrored horizontal and vertical ones) from colour 1 to colour 2.
    CBitmap32(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind);
    // From a 24- or 32-bit bitmap: opaque (the plain form) or with its own
    // alpha (keep alpha, 32-bit sources only); remove background keys out the
    // colour of the bottom-left pixel, smooth softens the cut edges.
    CBitmap32(IBitmap* source, bool removeBackground, bool smooth, bool keepAlpha = false);

    bool IsValid() const { return m_Valid; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    // The pixel words (null when empty) and their byte count.
    uint32_t* GetData(int32_t* byteCount);
    const uint32_t* GetData(int32_t* byteCount) const;
    uint32_t Pixel(int32_t x, int32_t y) const { return m_Pixels[static_cast<size_t>(y) * m_Width + x]; }

    void Resize(int32_t w, int32_t h);
    void SetAlphaFromBitmap(const CBitmap32& other);
    BitmapBounds GetBoundingBox() const;
    std::unique_ptr<IBitmap> ToBitmap24() const;
    std::unique_ptr<IBitmap> ToBitmap32() const;
    void BleedTransparentColours();
    void SmoothEdges();

private:
    void MakeEmpty();
    void Allocate(int32_t w, int32_t h);
    void FromBitmapPlain(IBitmap* source, bool removeBackground, bool smooth);
    void FromBitmapKeepingAlpha(IBitmap* source, bool removeBackground, bool smooth);
    void RemoveBackground();
    std::unique_ptr<IBitmap> ToBitmap(int32_t format) const;

    bool m_Valid = false;
    int32_t m_Width = 0, m_Height = 0;
    int32_t m_ByteCount = 0;
    std::vector<uint32_t> m_Pixels;   // 0xAARRGGBB, rows from the top
};

// An engine colour 0x00BBGGRR as an opaque pixel word 0xFFRRGGBB.
constexpr uint32_t Bitmap_PixelFromColour(uint32_t colour) {
    return 0xFF000000u | (colour & 0xFFu) << 16 | (colour & 0xFF00u) | (colour >> 16 & 0xFFu);
}
// RGBA bytes (red first) to pixel words and back; n pixels.
void Bitmap_RGBAToPixels(const uint8_t* rgba, size_t n, uint32_t* pixels);
void Bitmap_PixelsToRGBA(const uint32_t* pixels, size_t n, uint8_t* rgba);

// Installs the stream's bitmap reader (stored bitmaps of saved games).
void Bitmap_InstallStreamLoader();

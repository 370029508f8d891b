// Test helpers: a memory device context with a bitmap of its own to draw on and read back,
// a font made from a few LOGFONT fields, and a fixture that fails a test that leaks a GDI
// object or device context.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Gdi.h"

namespace platform_test {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGround = RGB(212, 208, 200);

class CCanvas {
public:
    CCanvas(int width, int height, COLORREF ground = kGround);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
    // Every pixel, row by row.
    std::vector<COLORREF> Pixels() const;
    // The smallest rectangle holding every pixel that is not the ground colour; empty
    // (all zero) when there is none.
    RECT Ink() const;

private:
    int m_width;
    int m_height;
    COLORREF m_ground;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous;
};

class CTestFont {
public:
    explicit CTestFont(LONG height, LONG weight = FW_NORMAL, const char* face = "MS Sans Serif",
                       LONG escapement = 0);
    ~CTestFont();
    CTestFont(const CTestFont&) = delete;
    CTestFont& operator=(const CTestFont&) = delete;

    HFONT Handle() const { return m_font; }

private:
    HFONT m_font;
};

// Selects `font` into `dc` for the scope, black text on a transparent background.
class CTextSetup {
public:
    CTextSetup(HDC dc, const CTestFont& font);
    ~CTextSetup();
    CTextSetup(const CTextSetup&) = delete;
    CTextSetup& operator=(const CTextSetup&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Every test in a fixture of this kind ends with as many live GDI objects as it began.
class CGdiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    int m_liveAtStart = 0;
};

}  // namespace platform_test

/*
 * Implements the drawing helpers of the GDI tests. Each one acquires its objects in the
 * constructor and gives them back in the destructor, so a test only needs scopes to stay balanced.
 * CGdiTest relies on that: it compares the live object count before and after the test body, whose
 * locals are gone by then.
 */
#include "tests/platform/gdi/Canvas.h"

#include <algorithm>
#include <cstring>

namespace platform_test {

CCanvas::CCanvas(int width, int height, COLORREF ground)
    : m_width(width),
      m_height(height),
      m_ground(ground),
      m_dc(CreateCompatibleDC(nullptr)),
      m_bitmap(CreateCompatibleBitmap(m_dc, width, height)),
      m_previous(SelectObject(m_dc, m_bitmap)) {
    const RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(ground);
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
}

CCanvas::~CCanvas() {
    // The bitmap and its device context are deleted only after the old object is selected back,
    // because GDI does not delete a bitmap that is still selected.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

std::vector<COLORREF> CCanvas::Pixels() const {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            pixels.push_back(At(x, y));
        }
    }
    return pixels;
}

RECT CCanvas::Ink() const {
    // Starts inside out, so the first inked pixel sets all four sides: (3, 2) gives {3, 2, 4, 3}.
    // Right and bottom are exclusive, so right stays 0 only without ink.
    RECT ink{m_width, m_height, 0, 0};
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (At(x, y) != m_ground) {
                ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                           std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
            }
        }
    }
    return ink.right == 0 ? RECT{0, 0, 0, 0} : ink;
}

CTestFont::CTestFont(LONG height, LONG weight, const char* face, LONG escapement) {
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed struct supplies the terminator for a
    // longer name.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    m_font = CreateFontIndirect(&font);
}

CTestFont::~CTestFont() {
    DeleteObject(m_font);
}

CTextSetup::CTextSetup(HDC dc, const CTestFont& font)
    : m_dc(dc), m_previous(SelectObject(dc, font.Handle())) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
}

CTextSetup::~CTextSetup() {
    SelectObject(m_dc, m_previous);
}

void CGdiTest::SetUp() {
    m_liveAtStart = platform::LiveGdiObjects();
}

void CGdiTest::TearDown() {
    EXPECT_EQ(platform::LiveGdiObjects(), m_liveAtStart) << "GDI objects left behind";
}

}  // namespace platform_test

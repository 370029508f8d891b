/*
 * Creates fonts from a LOGFONT or from a point size, which CreatePointFont turns into a pixel
 * height for the target device before going through CreateFontIndirect.
 */
#include "platform/mfc/Font.h"

#include <cstdlib>
#include <cstring>

#include "platform/mfc/DC.h"
#include "platform/mfc/Temporaries.h"

namespace {

constexpr int kTenthsPerInch = 720;

// a × b / c rounded half away from zero, as the platform's MulDiv rounds.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    // Half the divisor is added to the magnitude and the sign put back afterwards: -5 × 1 / 2
    // gives (5 + 1) / 2 = 3, so -3.
    const long long half = std::llabs(c) / 2;
    const long long rounded = (product >= 0) == (c >= 0)
                                  ? (std::llabs(product) + half) / std::llabs(c)
                                  : -((std::llabs(product) + half) / std::llabs(c));
    return static_cast<int>(rounded);
}

}  // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    if (m_hObject != nullptr) {
        return FALSE;  // making one first would leave it to nobody
    }
    return Attach(::CreateFontIndirect(font));
}

BOOL CFont::CreatePointFont(int tenths, LPCSTR face, CDC* dc) {
    LOGFONT font{};
    // `font` starts zeroed and its last byte is never written, so a longer name is cut but stays
    // terminated.
    std::strncpy(font.lfFaceName, face == nullptr ? "" : face, LF_FACESIZE - 1);
    font.lfCharSet = DEFAULT_CHARSET;
    HDC device = dc != nullptr ? dc->GetSafeHdc() : ::CreateCompatibleDC(nullptr);
    const int pixelsPerInch = ::GetDeviceCaps(device, LOGPIXELSY);
    if (dc == nullptr) {
        ::DeleteDC(device);
    }
    // 90 tenths at 96 pixels per inch give 8640 / 720 = 12, so -12; the minus sign asks for
    // character height rather than cell height.
    font.lfHeight = -MulDiv(tenths, pixelsPerInch, kTenthsPerInch);
    return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONT* font) const {
    return GetObject(sizeof(LOGFONT), font);
}

CFont* CFont::FromHandle(HFONT font) {
    return platform::TemporaryFor<CFont>(static_cast<HGDIOBJ>(font));
}

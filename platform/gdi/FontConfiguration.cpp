#include "platform/gdi/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/liberation2";

// The font files in name order, so that every process sees the same set the same way.
std::vector<std::string> FontFiles() {
    std::vector<std::string> files;
    std::error_code error;  // a folder that cannot be read gives no files, without throwing
    for (std::filesystem::directory_iterator entry(kFontFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".ttf") {
            files.push_back(entry->path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

FcConfig* LoadConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) {
        std::fprintf(stderr, "quillmoss: no memory for the font configuration\n");
        return nullptr;
    }
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontConfiguration),
                                       FcTrue) != FcTrue) {
        std::fprintf(stderr, "quillmoss: the built-in font configuration cannot be loaded\n");
        FcConfigDestroy(config);
        return nullptr;
    }
    int added = 0;
    for (const std::string& file : FontFiles()) {
        added += FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    }
    if (added == 0) {
        std::fprintf(stderr,
                     "quillmoss: no fonts in %s (package fonts-liberation2); text is not drawn\n",
                     kFontFolder);
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

struct CFonts {
    bool m_made = false;
    FcConfig* m_config = nullptr;
    PangoContext* m_context = nullptr;
};

CFonts& Fonts() {
    static CFonts fonts;
    return fonts;
}

// At exit, everything fontconfig holds goes back: it keeps its patterns behind offsets
// that a leak checker cannot follow, so fonts still held would read as leaked memory.
// Pango may still be sorting fonts on a thread of its own, holding the font map; that
// work is waited for (a second at most, else the fonts are left as they are). Text drawn
// after this (from another library's exit code) is refused.
void ReleaseFonts() {
    CFonts& fonts = Fonts();
    std::atomic<bool> mapGone{false};
    g_object_weak_ref(
        G_OBJECT(pango_context_get_font_map(fonts.m_context)),
        [](gpointer gone, GObject*) { static_cast<std::atomic<bool>*>(gone)->store(true); },
        &mapGone);
    g_object_unref(fonts.m_context);
    fonts.m_context = nullptr;
    for (int waited = 0; !mapGone && waited < 1000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!mapGone) {
        return;
    }
    FcConfigAppFontClear(fonts.m_config);
    FcConfigDestroy(fonts.m_config);
    FcFini();
}

PangoContext* MakeContext(FcConfig* config) {
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 96.0);
    PangoContext* context = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps it

    // The same rendering as fonts.conf pins, for what Cairo decides without fontconfig.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 96.0);
    pango_context_set_round_glyph_positions(context, TRUE);
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    return context;
}

}  // namespace

PangoContext* TextContext() {
    CFonts& fonts = Fonts();
    if (!fonts.m_made) {
        fonts.m_made = true;
        fonts.m_config = LoadConfiguration();
        if (fonts.m_config != nullptr) {
            fonts.m_context = MakeContext(fonts.m_config);
            std::atexit(ReleaseFonts);
        }
    }
    return fonts.m_context;
}

}  // namespace platform

#include "engine/nodes/font_metrics.h"

#include "engine/base/utf8.h"

namespace eng {
namespace {
std::shared_ptr<const FontMetrics>& slot() {
    static std::shared_ptr<const FontMetrics> m = std::make_shared<FixedMetrics>();
    return m;
}

constexpr float kEps = 1e-3f;

bool breaksAnywhere(char32_t cp) {
    return cp >= 0x1100;
}

struct Glyph {
    char32_t cp;
    size_t begin, end;  // bytes in the line's text
    float advance;
};

// One source line (no "\n") into wrapped lines.
void wrapLine(std::string_view line, float size, float maxWidth, const FontMetrics& m,
              std::vector<TextLine>& out) {
    std::vector<Glyph> g;
    for (size_t pos = 0; pos < line.size();) {
        size_t begin = pos;
        char32_t cp = utf8::next(line, pos);
        g.push_back({cp, begin, pos, m.advance(cp, size)});
    }
    auto emit = [&](size_t from, size_t to) {  // glyph range [from, to)
        TextLine l;
        if (from < to)
            l.text = std::string(line.substr(g[from].begin, g[to - 1].end - g[from].begin));
        for (size_t i = from; i < to; ++i) l.width += g[i].advance;
        out.push_back(std::move(l));
    };
    if (maxWidth <= 0) {
        emit(0, g.size());
        return;
    }
    size_t lineStart = 0;  // first glyph of the current line
    size_t lineEnd = 0;    // end of the content placed (spaces after it pending)
    float width = 0;       // width up to lineEnd
    bool wrapped = false;  // leading spaces are kept, those at a break dropped
    size_t i = 0;
    while (i < g.size()) {
        // The next unit: a run of spaces, one breakable character, or a word.
        size_t j = i + 1;
        bool space = g[i].cp == ' ';
        if (space) {
            while (j < g.size() && g[j].cp == ' ') ++j;
            i = j;  // pending: placed only when a word follows on this line
            continue;
        }
        if (!breaksAnywhere(g[i].cp)) {
            while (j < g.size() && g[j].cp != ' ' && !breaksAnywhere(g[j].cp)) ++j;
        }
        float spaces = 0;
        for (size_t k = lineEnd; k < i; ++k) spaces += g[k].advance;
        float unit = 0;
        for (size_t k = i; k < j; ++k) unit += g[k].advance;
        bool lineEmpty = lineEnd == lineStart;
        if (!lineEmpty && width + spaces + unit > maxWidth + kEps) {
            emit(lineStart, lineEnd);
            lineStart = lineEnd = i;
            width = 0;
            spaces = 0;
            lineEmpty = true;
            wrapped = true;
        }
        if (lineEmpty && wrapped) {
            lineStart = lineEnd = i;
            spaces = 0;
        }
        if (width + spaces + unit <= maxWidth + kEps) {
            width += spaces + unit;
            lineEnd = j;
            i = j;
            continue;
        }
        // A word longer than the width: cut it by characters.
        width += spaces;
        for (size_t k = i; k < j; ++k) {
            if (lineEnd > lineStart && width + g[k].advance > maxWidth + kEps) {
                emit(lineStart, lineEnd);
                lineStart = k;
                width = 0;
                wrapped = true;
            }
            width += g[k].advance;
            lineEnd = k + 1;
        }
        i = j;
    }
    // Trailing spaces of the last line stay with it.
    if (lineEnd < g.size() && lineStart <= lineEnd) {
        float spaces = 0;
        for (size_t k = lineEnd; k < g.size(); ++k) spaces += g[k].advance;
        if (width + spaces <= maxWidth + kEps) lineEnd = g.size();
    }
    emit(lineStart, lineEnd);
}
}  // namespace

const FontMetrics& FontMetrics::current() {
    return *slot();
}

void FontMetrics::setCurrent(std::shared_ptr<const FontMetrics> metrics) {
    slot() = metrics ? std::move(metrics) : std::make_shared<FixedMetrics>();
}

std::vector<TextLine> layoutText(std::string_view text, float size, float maxWidth,
                                 const FontMetrics& metrics) {
    std::vector<TextLine> out;
    if (text.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view line =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        wrapLine(line, size, maxWidth, metrics, out);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

}  // namespace eng

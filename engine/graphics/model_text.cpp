// The text form of a model: writing it to files and buffers, and reading it
// back from outside input (every count checked against the bytes there are).
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/file_locations.h"
#include "base/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "graphics/model.h"

namespace model_text_detail {

// Turns a model's primitives into lines of text and back. Saving goes through Model3D_TextLines,
// which writes the version, the count and one line per primitive; loading goes through
// Model3D_ParseText, which pulls lines from a LineReader and fills a primitive from each with
// ParseCommand. In both directions the kind at the head of a line decides which of its ten slots
// are integers and which are floats. Once the id is found, a load empties the model before
// reading, so a failed one does not keep the old contents.
constexpr int32_t kVersion = 100;
// The shortest command line: eleven one-digit numbers and ten spaces.
constexpr size_t kShortestLine = 21;

// A zero byte ends a line too, so lines held as null-terminated strings in a buffer parse like
// lines in a file.
bool IsBreak(uint8_t c) { return c == 0 || c == '\n' || c == '\r'; }

class LineReader {
public:
    LineReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // The next non-empty line, without its terminator.
    bool Next(std::string& out) {
        while (m_pos < m_size && IsBreak(m_data[m_pos])) ++m_pos;
        if (m_pos >= m_size) return false;
        size_t start = m_pos;
        while (m_pos < m_size && !IsBreak(m_data[m_pos])) ++m_pos;
        // Copied so that strtoll and strtod meet a terminator at the end of the line; the input
        // itself may have none.
        out.assign(reinterpret_cast<const char*>(m_data) + start, m_pos - start);
        return true;
    }
    size_t Remaining() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

int32_t ClampToInt32(long long v) {
    if (v < INT32_MIN) return INT32_MIN;
    if (v > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// Truncation towards zero that stays defined for any parsed number.
int32_t TruncateToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

// A parsed number as a float slot: beyond the float range it becomes an
// infinity rather than an undefined conversion.
float ToFloat(double v) {
    // NaN fails both comparisons and goes through the cast as NaN.
    if (v > static_cast<double>(FLT_MAX)) return HUGE_VALF;
    if (v < -static_cast<double>(FLT_MAX)) return -HUGE_VALF;
    return static_cast<float>(v);
}

// "%d %f %f ..." over one line: the kind and ten numbers, or false.
bool ParseCommand(const std::string& line, Model3DPrimitive& out) {
    const char* p = line.c_str();
    char* end = nullptr;
    long long kind = std::strtoll(p, &end, 10);
    if (end == p) return false;
    // Set before the slots are read, since Model3D_SlotIsInteger needs the kind to tell their
    // types.
    out.kind = ClampToInt32(kind);
    p = end;
    for (int32_t i = 0; i < 10; ++i) {
        double v = std::strtod(p, &end);
        // Fewer than ten numbers fail the line and leave out partly filled; text after the tenth
        // is ignored.
        if (end == p) return false;
        p = end;
        if (Model3D_SlotIsInteger(out.kind, i)) {
            out.s[i].i = TruncateToInt32(v);
        } else {
            out.s[i].f = ToFloat(v);
        }
    }
    return true;
}

double SlotValue(const Model3DPrimitive& p, int32_t i) {
    return Model3D_SlotIsInteger(p.kind, i) ? static_cast<double>(p.s[i].i) : static_cast<double>(p.s[i].f);
}

}  // namespace model_text_detail

std::vector<std::string> Model3D_TextLines(const Model3D& model, bool bufferForm) {
    std::vector<std::string> lines;
    lines.reserve(model.primitives.size() + 2);
    char text[512];
    std::snprintf(text, sizeof text, "%d\n", model_text_detail::kVersion);
    lines.emplace_back(text);
    std::snprintf(text, sizeof text, "%d\n", static_cast<int32_t>(model.primitives.size()));
    lines.emplace_back(text);
    // The buffer form writes 1.5 as 1.5000, the file form pads it to ten characters; strtod skips
    // leading spaces, so the parser reads both.
    const char* slotFormat = bufferForm ? " %.4f" : " %10.4f";
    for (const Model3DPrimitive& p : model.primitives) {
        std::string line = std::to_string(p.kind);
        for (int32_t i = 0; i < 10; ++i) {
            std::snprintf(text, sizeof text, slotFormat, model_text_detail::SlotValue(p, i));
            line += text;
        }
        line += '\n';
        lines.push_back(std::move(line));
    }
    return lines;
}

bool Model3D_ParseText(Model3D& model, const uint8_t* data, size_t size) {
    // Swapping with an empty vector gives the old storage back, where clear() would keep the
    // capacity.
    std::vector<Model3DPrimitive>().swap(model.primitives);
    model.recordings.clear();
    if (data == nullptr || size == 0) return false;
    model_text_detail::LineReader reader(data, size);
    std::string line;
    if (!reader.Next(line) || line != "100") return false;
    // A version line alone is a valid empty model, and so is a count that is below 1 or not a
    // number.
    if (!reader.Next(line)) return true;
    long long count = std::strtoll(line.c_str(), nullptr, 10);
    if (count < 1) return true;
    // Never more room than the rest of the text can fill.
    const size_t fillable = reader.Remaining() / model_text_detail::kShortestLine + 1;
    // A claimed count of a million with 100 bytes left reserves 100 / 21 + 1 = 5 primitives.
    model.primitives.reserve(static_cast<size_t>(count) < fillable ? static_cast<size_t>(count) : fillable);
    for (long long i = 0; i < count; ++i) {
        Model3DPrimitive p;
        // A missing or malformed line fails the load, and the primitives read before it stay in
        // the model.
        if (!reader.Next(line) || !model_text_detail::ParseCommand(line, p)) return false;
        model.primitives.push_back(p);
    }
    return true;
}

bool Model3D_FileExists(const char* name) {
    return name != nullptr && (LoadSave_SaveFileExists(name) || LoadSave_BundleFileExists(name));
}

bool Model3D_Load(int32_t id, const char* name) {
    Model3D* m = Model3D_Get(id);
    if (m == nullptr) return false;
    Model3D_Clear(id);
    if (name == nullptr) return false;
    int32_t size = 0;
    char* bytes = LoadSave_ReadSaveOrBundle(name, &size);
    if (bytes == nullptr) return false;
    bool ok = Model3D_ParseText(*m, reinterpret_cast<const uint8_t*>(bytes), size > 0 ? static_cast<size_t>(size) : 0);
    MemFree(bytes);
    return ok;
}

bool Model3D_LoadBuffer(int32_t id, int32_t buffer) {
    Model3D* m = Model3D_Get(id);
    if (m == nullptr) return false;
    Model3D_Clear(id);
    IBuffer* b = Buffer_Get(buffer);
    if (b == nullptr || b->m_pData == nullptr || b->m_size <= 0) return false;
    // The parser stops after the counted lines, so bytes left over behind them in the buffer are
    // ignored.
    return Model3D_ParseText(*m, b->m_pData, static_cast<size_t>(b->m_size));
}

bool Model3D_Save(int32_t id, const char* name) {
    Model3D* m = Model3D_Get(id);
    if (m == nullptr || name == nullptr) return false;
    std::string text;
    for (const std::string& line : Model3D_TextLines(*m, false)) text += line;
    return LoadSave_WriteFile(name, text.data(), text.size());
}

bool Model3D_SaveBuffer(int32_t id, int32_t buffer) {
    Model3D* m = Model3D_Get(id);
    IBuffer* b = Buffer_Get(buffer);
    if (m == nullptr || b == nullptr) return false;
    for (const std::string& line : Model3D_TextLines(*m, true)) b->WriteString(line.c_str());
    b->Seek(0, 0);
    return true;
}

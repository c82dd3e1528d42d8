// A recording stand-in for the GL function table: every call is kept as a
// name and its arguments, shaders always compile and link, attributes and
// built-in uniforms get fixed locations, and a draw keeps a copy of the
// vertices it was given.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/opengl/gl_functions.h"

struct GLCall {
    std::string name;
    std::vector<double> args;
    bool operator==(const GLCall& o) const { return name == o.name && args == o.args; }
};
inline std::ostream& operator<<(std::ostream& os, const GLCall& c) {
    os << c.name << "(";
    for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
    return os << ")";
}

struct DrawRecord {
    GLenum mode = 0;
    int32_t count = 0;
    int32_t stride = 0;
    std::vector<float> positions;   // x of each vertex (attribute 0), in draw order
};

struct GLRecorder {
    std::vector<GLCall> calls;
    std::vector<DrawRecord> draws;
    // Attribute pointers by location: (data, stride).
    const void* pointers[16] = {};
    int32_t strides[16] = {};

    // Calls with this name, in order.
    std::vector<GLCall> Named(const std::string& name) const;
    void Clear() {
        calls.clear();
        draws.clear();
    }
};

extern GLRecorder g_GLRecorder;

// Fills g_GL with the recording functions and clears the record.
void GLRecorder_Install();
// Location the fake answers for a uniform name (-1 for unknown names).
int32_t GLRecorder_UniformLocation(const char* name);

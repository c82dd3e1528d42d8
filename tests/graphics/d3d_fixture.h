// Registers the 3-D, matrix, GPU-state and light built-ins once (the legacy
// families and the layer-era ones side by side) and gives array helpers.
#pragma once
#include <cmath>
#include <vector>

#include "graphics/builtins_d3d.h"
#include "graphics/gl_recorder.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/renderer_state.h"
#include "script/script_test_support.h"
#include "script/value/ref_array.h"
#include "script/vm/arguments.h"

class D3DBuiltinsTest : public ScriptErrorTest {
protected:
    void SetUp() override {
        ScriptErrorTest::SetUp();
        GLRecorder_Install();   // flushes reach the recording GL table
        m_savedRenderer = g_RendererState;
        g_RendererState.initialised = true;   // matrices are only set once graphics runs
        static bool registered = false;
        if (!registered) {
            Init3DFunctionsFor(false);
            InitMatrixStackFunctions();
            InitGpuStateFunctions();
            InitLightFunctions(true);
            registered = true;
        }
        float identity[16];
        Matrix_Identity(identity);
        for (int kind = 0; kind < 3; ++kind) GR_Matrix_Set(kind, identity);
    }
    void TearDown() override {
        g_RendererState = m_savedRenderer;
        ScriptErrorTest::TearDown();
    }
    RendererState m_savedRenderer;
    // A one-row script array of the numbers.
    static Val Array(const std::vector<double>& values) {
        Val v;
        RValue* row = RefArray_NewRow(&v, static_cast<int32_t>(values.size()));
        for (size_t i = 0; i < values.size(); ++i) row[i].val = values[i];
        return v;
    }
    static std::vector<double> Row(const Val& v) {
        std::vector<double> out;
        if (v.raw().Kind() != VALUE_ARRAY || v.raw().pRefArray->m_rowCount < 1) return out;
        const RefArrayRow& r = v.raw().pRefArray->m_rows[0];
        for (int32_t i = 0; i < r.m_length; ++i) out.push_back(RValue_ToReal(&r.m_elements[i]));
        return out;
    }
    static double Num(const Val& v) { return RValue_ToReal(&v.raw()); }
};

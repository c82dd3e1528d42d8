// A built-in program variant that a driver rejects is reported once, clearly,
// and not compiled again at every draw.
#include <cstdio>
#include <string>

#include "base/console.h"
#include "graphics/batch_fixture.h"

namespace {

// Makes the GL compile step fail on purpose and checks that a built-in program is tried once,
// reported once and then answered with -1 from memory. The fixture redirects the release console
// into m_console so that reports can be counted. This counter is global because the replacement GL
// functions are lambdas without captures.
int g_compiles = 0;

class BuiltinVariantFailure : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        m_saved = g_pReleaseConsole;
        g_pReleaseConsole = &m_console;
        // The base SetUp has already run Shader_CreateBuiltins, so programs and ids are dropped to
        // let each test start the builds itself.
        Shader_FreeAllPrograms();
        Shader_ResetBuiltinIds();
    }
    void TearDown() override {
        // The global must stop pointing at m_console before the fixture is destroyed.
        g_pReleaseConsole = m_saved;
        BatchTest::TearDown();
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    TErrStreamConsole m_console;
    tagIConsole* m_saved = nullptr;
};

TEST_F(BuiltinVariantFailure, RejectedVariantIsReportedOnceAndNotRetried) {
    // Every compile fails, as a driver that rejects the text would.
    g_GL.glGetShaderiv = [](GLuint, GLenum e, GLint* v) { *v = e == GL_COMPILE_STATUS ? 0 : 16; };
    g_GL.glCompileShader = [](GLuint) { ++g_compiles; };
    g_GL.glGetShaderInfoLog = [](GLuint, GLsizei n, GLsizei*, GLchar* log) {
        if (n > 0) std::snprintf(log, static_cast<size_t>(n), "%s", "0:1: rejected");
    };
    g_compiles = 0;
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Lit, 5), -1);
    const int compiles = g_compiles;
    EXPECT_GT(compiles, 0);
    EXPECT_EQ(Shader_BuiltinProgram(BuiltinProgram::Lit, 5), -1);
    EXPECT_EQ(g_compiles, compiles);   // tried once
    const std::string text = m_console.Text();
    EXPECT_EQ(Count(text, "OpenGL: the built-in lit shader, variant 5, failed to build"), 1u) << text;
    EXPECT_NE(text.find("0:1: rejected"), std::string::npos) << text;

    // Building them all counts every failure, each reported once.
    EXPECT_EQ(Shader_BuildEveryBuiltin(), BUILTIN_SHADER_COUNT + 4);
    // The variant rejected earlier is counted again by the call above but not printed again, so
    // the total of reports equals the number of failures.
    EXPECT_EQ(Count(m_console.Text(), "failed to build"), static_cast<size_t>(BUILTIN_SHADER_COUNT + 4));
    EXPECT_EQ(Count(m_console.Text(), "textured white shader, variant 3"), 1u);
    GLRecorder_Install();
    Shader_ResetBuiltinIds();
}

TEST_F(BuiltinVariantFailure, EveryVariantBuildsUnderAWorkingDriver) {
    EXPECT_EQ(Shader_BuildEveryBuiltin(), 0);
    EXPECT_GE(g_BuiltinShaders.texturedWhite[3], 0);
    EXPECT_EQ(std::string(m_console.Text()).find("failed to build"), std::string::npos);
}

}  // namespace

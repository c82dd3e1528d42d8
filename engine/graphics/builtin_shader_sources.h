// The stored GLSL 1.20 pieces the built-in programs are generated from.
#pragma once

extern const char* const g_ShaderHeader;           // vertex and fragment alike
extern const char* const g_VertexCommon;
extern const char* const g_FragmentCommon;
extern const char* const g_VertexBodyColoured;
extern const char* const g_VertexBodyTextured;
extern const char* const g_VertexBodyTextured3D;
extern const char* const g_VertexBodyTexturedWhite;
extern const char* const g_VertexBodyLit;
extern const char* const g_FragmentBodyColoured;
extern const char* const g_FragmentBodyTextured;
extern const char* const g_FragmentBodyTexturedWhite;

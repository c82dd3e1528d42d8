// GLSL 1.20 text of the built-in programs. Fog, alpha test and the light slot
// count are compile-time defines, so a draw switches programs instead of
// branching per pixel.
#include "graphics/builtin_shader_sources.h"

// Stores the GLSL text of the built-in programs in pieces that are joined at run time: the header,
// the defines of a variant, one common part per shader stage, then a body holding main. The header
// has to stay first, because #version must precede the rest of a shader. Each vertex body writes
// the varyings that its fragment body reads, so their names and types must agree or the program
// does not link. Fog is measured per vertex, then clamped and mixed per pixel, after the alpha
// test. LOWPREC expands to nothing here.
const char* const g_ShaderHeader = "#version 120\n#define LOWPREC \n";

const char* const g_VertexCommon = R"GLSL(
#define MATRIX_VIEW                   0
#define MATRIX_PROJECTION             1
#define MATRIX_WORLD                  2
#define MATRIX_WORLD_VIEW             3
#define MATRIX_WORLD_VIEW_PROJECTION  4
#define MATRICES_MAX                  5

uniform mat4 lw_Matrices[MATRICES_MAX];

uniform bool lw_LightingEnabled;
uniform bool lw_VS_FogEnabled;
uniform float lw_FogStart;
uniform float lw_RcpFogRange;

#ifndef MAX_VS_LIGHTS
#define MAX_VS_LIGHTS 8
#endif
#define MIRROR_WIN32_LIGHTING_EQUATION

struct LightEnv {
	vec4 ambientcol;
	vec4 m_dirLights_dir[MAX_VS_LIGHTS];
	vec4 m_dirLights_diffusecol[MAX_VS_LIGHTS];
	vec4 m_pointLights_posrange[MAX_VS_LIGHTS];
	vec4 m_pointLights_diffusecol[MAX_VS_LIGHTS];
};
uniform LightEnv u_LightEnv;

float CalcFogFactor(vec4 pos)
{
#ifdef USE_FOG
	vec4 viewpos = lw_Matrices[MATRIX_WORLD_VIEW] * pos;
	return (viewpos.z - lw_FogStart) * lw_RcpFogRange;
#else
	return 0.0;
#endif
}

vec4 DoDirLight(vec3 ws_normal, vec4 dir, vec4 diffusecol)
{
	float dotresult = max(0.0, dot(ws_normal, dir.xyz));
	return dotresult * diffusecol;
}

vec4 DoPointLight(vec3 ws_pos, vec3 ws_normal, vec4 posrange, vec4 diffusecol)
{
	vec3 diffvec = ws_pos - posrange.xyz;
	float veclen = length(diffvec);
	diffvec /= veclen;
#ifdef MIRROR_WIN32_LIGHTING_EQUATION
	float atten = veclen < posrange.w ? 1.0 : 0.0;
#else
	float atten = clamp(1.0 - veclen / posrange.w, 0.0, 1.0);
#endif
	float dotresult = max(0.0, dot(ws_normal, diffvec));
	return dotresult * atten * diffusecol;
}

vec4 DoLighting(vec4 vertexcolour, vec4 objectspacepos, vec3 objectspacenormal)
{
	vec3 ws_normal = -normalize((lw_Matrices[MATRIX_WORLD] * vec4(objectspacenormal, 0.0)).xyz);
	vec3 ws_pos = (lw_Matrices[MATRIX_WORLD] * objectspacepos).xyz;
	vec4 accumcol = vec4(0.0);
	for (int i = 0; i < MAX_VS_LIGHTS; i++)
		accumcol += DoDirLight(ws_normal, u_LightEnv.m_dirLights_dir[i], u_LightEnv.m_dirLights_diffusecol[i]);
	for (int i = 0; i < MAX_VS_LIGHTS; i++)
		accumcol += DoPointLight(ws_pos, ws_normal, u_LightEnv.m_pointLights_posrange[i],
		                         u_LightEnv.m_pointLights_diffusecol[i]);
	accumcol *= vertexcolour;
	accumcol += u_LightEnv.ambientcol;
	accumcol = min(vec4(1.0), accumcol);
	accumcol.a = vertexcolour.a;
	return accumcol;
}
)GLSL";

// The position gets w = 1 so that the translation in the matrices applies to it. The colour passes
// through unlit, and the fog factor comes from the same object-space position as gl_Position.
const char* const g_VertexBodyColoured = R"GLSL(
attribute vec3 in_Position;
attribute vec4 in_Colour;
varying LOWPREC vec4 v_vColour;
varying float v_fFog;

void main()
{
	vec4 object_space_pos = vec4(in_Position, 1.0);
	v_fFog = CalcFogFactor(object_space_pos);
	gl_Position = lw_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * object_space_pos;
	v_vColour = in_Colour;
}
)GLSL";

// Differs from the coloured body only by the texture coordinate, which is handed on without
// scaling or offset.
const char* const g_VertexBodyTextured = R"GLSL(
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
varying vec2 v_vTexcoord;
varying LOWPREC vec4 v_vColour;
varying float v_fFog;

void main()
{
	vec4 object_space_pos = vec4(in_Position, 1.0);
	v_fFog = CalcFogFactor(object_space_pos);
	gl_Position = lw_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * object_space_pos;
	v_vColour = in_Colour;
	v_vTexcoord = in_TextureCoord;
}
)GLSL";

// Textured vertices whose colours are all opaque white: the colour would
// multiply every texel by one, so it is neither fetched nor interpolated.
const char* const g_VertexBodyTexturedWhite = R"GLSL(
attribute vec3 in_Position;
attribute vec2 in_TextureCoord;
varying vec2 v_vTexcoord;
varying float v_fFog;

void main()
{
	vec4 object_space_pos = vec4(in_Position, 1.0);
	v_fFog = CalcFogFactor(object_space_pos);
	gl_Position = lw_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * object_space_pos;
	v_vTexcoord = in_TextureCoord;
}
)GLSL";

// The same text as the textured body: a separate program per layout.
const char* const g_VertexBodyTextured3D = g_VertexBodyTextured;

// The light sum is worked out per vertex and travels in v_vColour, so the plain textured fragment
// body serves lit batches too. The normal is used here only and is not passed on.
const char* const g_VertexBodyLit = R"GLSL(
attribute vec3 in_Position;
attribute vec3 in_Normal;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
varying vec2 v_vTexcoord;
varying LOWPREC vec4 v_vColour;
varying float v_fFog;

void main()
{
	vec4 object_space_pos = vec4(in_Position, 1.0);
	v_fFog = CalcFogFactor(object_space_pos);
	gl_Position = lw_Matrices[MATRIX_WORLD_VIEW_PROJECTION] * object_space_pos;
	v_vColour = DoLighting(in_Colour, object_space_pos, in_Normal);
	v_vTexcoord = in_TextureCoord;
}
)GLSL";

const char* const g_FragmentCommon = R"GLSL(
uniform sampler2D lw_BaseTexture;
uniform bool lw_PS_FogEnabled;
uniform vec4 lw_FogColour;
uniform bool lw_AlphaTestEnabled;
uniform float lw_AlphaRefValue;

void DoAlphaTest(vec4 SrcColour)
{
#ifdef USE_ALPHATEST
	if (SrcColour.a <= lw_AlphaRefValue)
		discard;
#endif
}

vec4 DoFog(vec4 SrcColour, float fogval)
{
#ifdef USE_FOG
	vec4 result = SrcColour;
	result.rgb = mix(SrcColour.rgb, lw_FogColour.rgb, clamp(fogval, 0.0, 1.0));
	return result;
#else
	return SrcColour;
#endif
}
)GLSL";

// The alpha test comes first, so a discarded pixel is never written.
const char* const g_FragmentBodyColoured = R"GLSL(
varying LOWPREC vec4 v_vColour;
varying float v_fFog;

void main()
{
	vec4 combinedcol = v_vColour;
	DoAlphaTest(combinedcol);
	combinedcol = DoFog(combinedcol, v_fFog);
	gl_FragColor = combinedcol;
}
)GLSL";

// The test sees the product of vertex and texel alpha: 0.5 times 0.5 is tested as 0.25.
const char* const g_FragmentBodyTextured = R"GLSL(
varying vec2 v_vTexcoord;
varying LOWPREC vec4 v_vColour;
varying float v_fFog;

void main()
{
	vec4 combinedcol = v_vColour * texture2D(lw_BaseTexture, v_vTexcoord);
	DoAlphaTest(combinedcol);
	combinedcol = DoFog(combinedcol, v_fFog);
	gl_FragColor = combinedcol;
}
)GLSL";

// Declares no v_vColour because its vertex body writes none; reading a varying that the vertex
// stage does not supply fails the link.
const char* const g_FragmentBodyTexturedWhite = R"GLSL(
varying vec2 v_vTexcoord;
varying float v_fFog;

void main()
{
	vec4 combinedcol = texture2D(lw_BaseTexture, v_vTexcoord);
	DoAlphaTest(combinedcol);
	combinedcol = DoFog(combinedcol, v_fFog);
	gl_FragColor = combinedcol;
}
)GLSL";

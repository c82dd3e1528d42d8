// The matrix_* built-ins, the matrix stack and the legacy projection,
// world-transform and transform-stack built-ins: thin wrappers over the
// matrix maths, the current matrices and the two stacks.
#include <cmath>
#include <cstring>

#include "graphics/builtins_d3d.h"
#include "graphics/matrix_maths.h"
#include "graphics/matrix_state.h"
#include "graphics/matrix_values.h"
#include "graphics/renderer_state.h"
#include "graphics/transform_stacks.h"
#include "graphics/d3d_mode.h"
#include "graphics/graphics_state.h"
#include "script/value/rvalue.h"
#include "script/vm/arguments.h"
#include "script/vm/builtin_functions.h"
#include "script/vm/runtime_error.h"



namespace builtins_matrix_detail {

// Pi / 180 in single precision: 90 degrees becomes about 1.5708 radians.
constexpr float kDegToRad = 0.017453292f;

void SetReal(RValue* result, double v) {
    result->kind = VALUE_REAL;
    result->val = v;
}

// Kinds 0..2, compared as unsigned.
bool MatrixKind(const RValue* args, int32_t* kind) {
    *kind = ZoGetInt32(args, 0);
    // The cast turns a negative kind into a very large number, so one comparison refuses both
    // ends: -1 becomes 4294967295, which is above 2. The kind has already been stored by then, so
    // callers must go by the return value.
    if (static_cast<uint32_t>(*kind) > 2u) {
        Error_ShowRuntime("Illegal matrix type", true);
        return false;
    }
    return true;
}

void F_Get(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    int32_t kind = 0;
    // On a bad kind the error is already raised, and the result is left as it was.
    if (!MatrixKind(args, &kind)) return;
    Value_MakeFloatArray(result, 16, GR_Matrix_Get(kind));
}

void F_Set(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    (void)result;
    int32_t kind = 0;
    // Both arguments are checked before any state changes, so a refused call leaves the current
    // matrices alone.
    if (!MatrixKind(args, &kind)) return;
    float m[16];
    if (!Value_ReadMatrix(&args[1], m)) {
        Error_ShowRuntime("Illegal matrix", true);
        return;
    }
    // Here the dirty mark is set for the world matrix alone, whereas SetMatrixMarked sets it for
    // whichever kind it stores.
    if (kind == MATRIX_WORLD) GR_SetWorldMatrixDirty();
    GR_Matrix_Set(kind, m);
}

void F_Identity(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    float m[16];
    Matrix_Identity(m);
    Value_MakeFloatArray(result, 16, m);
}

void F_Build(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The loop below reads args[0] to args[8], so any other count has to be turned away first.
    if (argc != 9) {
        Error_ShowRuntime("Illegal argument count or type", true);
        return;
    }
    float v[9];
    for (int i = 0; i < 9; ++i) v[i] = ZoGetFloat(args, i);
    float m[16];
    Matrix_BuildTransform(m, v);
    Value_MakeFloatArray(result, 16, m);
}

// Reads args[first] to args[first + 2] without a count check; the caller must know that those
// three arguments exist.
void ReadVec3(const RValue* args, int32_t first, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = ZoGetFloat(args, first + i);
}

void F_LookAt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float eye[3], to[3], up[3], m[16];
    // Three consecutive triples, at 0, 3 and 6, which use up the nine registered arguments.
    ReadVec3(args, 0, eye), ReadVec3(args, 3, to), ReadVec3(args, 6, up);
    Matrix_BuildLookAt(m, eye, to, up);
    Value_MakeFloatArray(result, 16, m);
}

void F_Ortho(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float m[16];
    Matrix_BuildOrtho(m, ZoGetFloat(args, 0), ZoGetFloat(args, 1), ZoGetFloat(args, 2), ZoGetFloat(args, 3));
    Value_MakeFloatArray(result, 16, m);
}

// NaN compares unequal to everything, itself included, so the equality test alone would let it
// through. Negative zero equals zero and is caught, while other negative values pass.
bool ZeroOrNaN(float v) { return v == 0.0f || std::isnan(v); }

void F_Perspective(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float w = ZoGetFloat(args, 0), h = ZoGetFloat(args, 1);
    // The test is made on the converted floats, so a value that becomes zero as a float is refused
    // too.
    if (ZeroOrNaN(w) || ZeroOrNaN(h)) {
        Error_ShowRuntime("matrix_build_projection_perspective() - can't have width or height of zero", true);
        return;
    }
    float m[16];
    Matrix_BuildPerspective(m, w, h, ZoGetFloat(args, 2), ZoGetFloat(args, 3));
    Value_MakeFloatArray(result, 16, m);
}

void F_PerspectiveFov(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float fov = ZoGetFloat(args, 0), aspect = ZoGetFloat(args, 1);
    // Checked while the angle is still in degrees; the conversion to radians happens in the build
    // call below.
    if (ZeroOrNaN(fov) || ZeroOrNaN(aspect)) {
        Error_ShowRuntime("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero", true);
        return;
    }
    float m[16];
    Matrix_BuildPerspectiveFov(m, fov * kDegToRad, aspect, ZoGetFloat(args, 2), ZoGetFloat(args, 3));
    Value_MakeFloatArray(result, 16, m);
}

void F_Multiply(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    if (argc != 2) {
        VM_Error("Illegal argument count expected 2 got %d", argc);
        return;
    }
    float a[16], b[16], m[16];
    // Both kinds are checked before either matrix is read, so a non-array argument gets its own
    // message, distinct from that for an array that cannot be read as a matrix.
    for (int i = 0; i < 2; ++i) {
        if (args[i].Kind() != VALUE_ARRAY) {
            VM_Error("Illegal argument type expected array");
            return;
        }
    }
    if (!Value_ReadMatrix(&args[0], a) || !Value_ReadMatrix(&args[1], b)) {
        VM_Error("Illegal matrix expected array with 16 elements");
        return;
    }
    // The order of the operands matters, as matrix products do not commute: the script's first
    // argument is the left operand passed here.
    Matrix_Multiply(m, a, b);
    Value_MakeFloatArray(result, 16, m);
}

void F_TransformVertex(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float m[16];
    if (args[0].Kind() != VALUE_ARRAY) {
        Error_ShowRuntime("Illegal argument type", true);
        return;
    }
    // A short array would leave the matrix partly unread: refuse it.
    if (!Value_ReadMatrix(&args[0], m)) {
        Error_ShowRuntime("matrix_transform_vertex() - Illegal matrix", true);
        return;
    }
    float p[3], out[3];
    // The matrix takes index 0, so the point starts at index 1.
    ReadVec3(args, 1, p);
    Matrix_TransformPoint(out, m, p);
    Value_MakeFloatArray(result, 3, out);
}

// ---- matrix stack ----

void F_StackPush(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // Depth is tested before the arguments, so a full stack is reported even when the argument is
    // also wrong, and nothing is pushed.
    if (g_TransformStacks.matrixDepth >= MATRIX_STACK_MAX_DEPTH) {
        Error_ShowRuntime("matrix_stack_push() - stack is full", true);
        return;
    }
    // The matrix is optional. Without one, null is handed over and MatrixStack_Push decides what
    // goes on the stack; args[0] must not be read in this case.
    if (argc == 0) {
        MatrixStack_Push(nullptr);
        return;
    }
    if (args[0].Kind() != VALUE_ARRAY) {
        Error_ShowRuntime("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    float m[16];
    if (!Value_ReadMatrix(&args[0], m)) {
        Error_ShowRuntime("matrix_stack_multiply() - matrix not valid", true);
        return;
    }
    MatrixStack_Push(m);
}

void F_StackPop(RValue*, CInstance*, CInstance*, int32_t, RValue*) { MatrixStack_Pop(); }

void F_StackSet(RValue*, CInstance*, CInstance*, int32_t argc, RValue* args) {
    // The count is tested first, and the short circuit keeps args[0] from being read when there
    // are no arguments.
    if (argc != 1 || args[0].Kind() != VALUE_ARRAY) {
        Error_ShowRuntime("matrix_stack_set() - expects matrix", false);
        return;
    }
    float m[16];
    if (!Value_ReadMatrix(&args[0], m)) {
        Error_ShowRuntime("matrix_stack_set() - Illegal matrix", true);
        return;
    }
    MatrixStack_Set(m);
}

void F_StackClear(RValue*, CInstance*, CInstance*, int32_t, RValue*) { MatrixStack_Clear(); }
void F_StackTop(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    Value_MakeFloatArray(result, 16, MatrixStack_Top());
}
void F_StackIsEmpty(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    SetReal(result, MatrixStack_IsEmpty() ? 1.0 : 0.0);
}

// ---- legacy projections ----

void SetMatrixMarked(int32_t kind, const float m[16]) {
    // Stores first and marks afterwards, whatever the kind, so the view and projection setters
    // below also set the world dirty mark.
    GR_Matrix_Set(kind, m);
    GR_SetWorldMatrixDirty();
}

// Changes the view matrix only; the current projection stays in force.
void F_SetProjection(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    float eye[3], to[3], up[3], m[16];
    ReadVec3(args, 0, eye), ReadVec3(args, 3, to), ReadVec3(args, 6, up);
    Matrix_BuildLookAt(m, eye, to, up);
    SetMatrixMarked(MATRIX_VIEW, m);
}

void F_SetProjectionExt(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args) {
    // The first nine arguments mean the same as for d3d_set_projection, so that handler sets the
    // view and the code below reads just indices 9 to 12.
    F_SetProjection(result, self, other, argc, args);
    // The sign multiplies both the field of view and the aspect. In the usual formula, where the y
    // scale is 1 / tan(fov / 2) and the x scale is that divided by the aspect, a sign of -1 flips
    // y and cancels out in x.
    float s = static_cast<float>(g_RendererState.renderTargetSign), m[16];
    Matrix_BuildPerspectiveFov(m, ZoGetFloat(args, 9) * kDegToRad * s, ZoGetFloat(args, 10) * s,
                               ZoGetFloat(args, 11), ZoGetFloat(args, 12));
    SetMatrixMarked(MATRIX_PROJECTION, m);
    // The two perspective forms clear this flag and the orthographic one sets it, so the last of
    // these calls decides its value. Plain d3d_set_projection does not touch it.
    g_ProjectionOverride = false;
}

// View looking down the z axis at the centre of (x, y, w, h), rolled by angle.
void SetAreaView(const RValue* args, float eyeZ) {
    float x = ZoGetFloat(args, 0), y = ZoGetFloat(args, 1), w = ZoGetFloat(args, 2), h = ZoGetFloat(args, 3);
    // The angle is negated as well as converted, so the roll in the up vector below runs opposite
    // to the script's angle.
    float a = -ZoGetFloat(args, 4) * kDegToRad, m[16];
    // Eye and target share x and y, which keeps the view direction parallel to the z axis. For the
    // area (0, 0, 640, 480) both sit at (320, 240).
    float eye[3] = {x + w / 2, y + h / 2, eyeZ}, to[3] = {x + w / 2, y + h / 2, 0.0f};
    // An angle of 0 gives (0, 1, 0), and an angle of 90 gives about (-1, 0, 0).
    float up[3] = {std::sin(a), std::cos(a), 0.0f};
    Matrix_BuildLookAt(m, eye, to, up);
    SetMatrixMarked(MATRIX_VIEW, m);
}

void F_SetProjectionOrtho(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    // With the eye at z = -16000 and a depth range of 1 to 32000, the visible z runs from -15999
    // to 16000, nearly symmetric about the z = 0 plane.
    SetAreaView(args, -16000.0f);
    float s = static_cast<float>(g_RendererState.renderTargetSign), m[16];
    // The height carries the opposite sign to the render target sign: 480 is passed as -480 when
    // the sign is 1, and as 480 when it is -1.
    Matrix_BuildOrtho(m, ZoGetFloat(args, 2), -s * ZoGetFloat(args, 3), 1.0f, 32000.0f);
    SetMatrixMarked(MATRIX_PROJECTION, m);
    g_ProjectionOverride = true;
}

void F_SetProjectionPerspective(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    float w = ZoGetFloat(args, 2);
    // The eye stands back by the width of the area, and the projection below depends on exactly
    // this distance.
    SetAreaView(args, -w);
    float s = static_cast<float>(g_RendererState.renderTargetSign), m[16];
    // The view is 1 wide and h / w high at distance 1, so at distance w it spans w by h and the z
    // = 0 plane fills the area exactly. For 640 by 480 that is 1 by 0.75 at distance 1, and 640 by
    // 480 at distance 640. Changing the eye distance or this width alone would break the match.
    Matrix_BuildPerspective(m, 1.0f, s * ZoGetFloat(args, 3) / w, 1.0f, 32000.0f);
    SetMatrixMarked(MATRIX_PROJECTION, m);
    g_ProjectionOverride = false;
}

// ---- legacy world matrix ----

enum class Op { Set, Add };

// Common end of the d3d_transform_set_ and d3d_transform_add_ handlers. Set replaces the world
// matrix, while Add multiplies the new matrix into it, so the order in which a script makes its
// add calls matters.
void ApplyWorld(Op op, const float n[16]) {
    if (op == Op::Set) return GR_SetWorldMatrix(n);
    float w[16];
    // The current world matrix is the first operand and the new one the second. The product goes
    // to a separate array, so the inputs are not overwritten while they are being read.
    Matrix_Multiply(w, GR_Matrix_Get(MATRIX_WORLD), n);
    GR_SetWorldMatrix(w);
}

// The table uses only the Set form; adding an identity would leave the world matrix as it is.
template <Op op>
void F_Identity3D(RValue*, CInstance*, CInstance*, int32_t, RValue*) {
    float m[16];
    Matrix_Identity(m);
    ApplyWorld(op, m);
}

template <Op op>
void F_Translation(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    float m[16];
    Matrix_Identity(m);
    // Elements 12 to 14 hold the translation in this layout; the rest stays identity.
    m[12] = ZoGetFloat(args, 0), m[13] = ZoGetFloat(args, 1), m[14] = ZoGetFloat(args, 2);
    ApplyWorld(op, m);
}

template <Op op>
void F_Scaling(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    float m[16];
    Matrix_Identity(m);
    // The scales go on the diagonal, and element 15 keeps its 1 from the identity.
    m[0] = ZoGetFloat(args, 0), m[5] = ZoGetFloat(args, 1), m[10] = ZoGetFloat(args, 2);
    ApplyWorld(op, m);
}

// The builder is a template argument, so one body serves three axes and both operations, and each
// table row gets its own plain function pointer.
template <Op op, void (*Build)(float*, float)>
void F_Rotation(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    float m[16];
    // The script's angle is passed on as it stands, with neither a change of sign nor a conversion
    // to radians.
    Build(m, ZoGetFloat(args, 0));
    ApplyWorld(op, m);
}

template <Op op>
void F_RotationAxis(RValue*, CInstance*, CInstance*, int32_t, RValue* args) {
    float axis[3], m[16];
    ReadVec3(args, 0, axis);
    // Unlike the single-axis rotations, the angle is negated before it reaches the builder. It is
    // not converted to radians here either.
    Matrix_BuildRotationAxis(m, axis, -ZoGetFloat(args, 3));
    ApplyWorld(op, m);
}

void F_TransformVertex3D(RValue* result, CInstance*, CInstance*, int32_t, RValue* args) {
    float p[3], out[3];
    ReadVec3(args, 0, p);
    // Uses the world matrix current at the time of the call, so the result depends on the
    // transform calls made before it. matrix_transform_vertex takes its matrix from the script
    // instead.
    Matrix_TransformPoint(out, GR_Matrix_Get(MATRIX_WORLD), p);
    Value_MakeFloatArray(result, 3, out);
}

// Adapts any stack function that takes nothing and returns a bool, and gives that bool to the
// script as 1 or 0. Clear has its own handler because it reports no result.
template <bool (*Step)()>
void F_StackStep(RValue* result, CInstance*, CInstance*, int32_t, RValue*) {
    SetReal(result, Step() ? 1.0 : 0.0);
}
void F_TransformStackClear(RValue*, CInstance*, CInstance*, int32_t, RValue*) { TransformStack_Clear(); }

const BuiltinRegistration kAlways[] = {
    {"matrix_get", F_Get, 1, 1},
    {"matrix_set", F_Set, 2, 1},
    {"matrix_build_identity", F_Identity, 0, 1},
    {"matrix_build", F_Build, 9, 1},
    {"matrix_build_lookat", F_LookAt, 9, 1},
    {"matrix_build_projection_ortho", F_Ortho, 4, 1},
    {"matrix_build_projection_perspective", F_Perspective, 4, 1},
    {"matrix_build_projection_perspective_fov", F_PerspectiveFov, 4, 1},
    {"matrix_multiply", F_Multiply, 2, 1},
    {"matrix_transform_vertex", F_TransformVertex, 4, 1},
};

// Push is listed with 0 although it accepts a matrix: the handler looks at the actual count to
// tell the two forms apart.
const BuiltinRegistration kStack[] = {
    {"matrix_stack_push", F_StackPush, 0, 1},
    {"matrix_stack_pop", F_StackPop, 0, 1},
    {"matrix_stack_set", F_StackSet, 1, 1},
    {"matrix_stack_clear", F_StackClear, 0, 1},
    {"matrix_stack_top", F_StackTop, 0, 1},
    {"matrix_stack_is_empty", F_StackIsEmpty, 0, 1},
};

// The counts match the highest index each handler reads: the extended form takes the nine view
// arguments plus four for the projection, 13 in all.
const BuiltinRegistration kProjections[] = {
    {"d3d_set_projection", F_SetProjection, 9, 1},
    {"d3d_set_projection_ext", F_SetProjectionExt, 13, 1},
    {"d3d_set_projection_ortho", F_SetProjectionOrtho, 5, 1},
    {"d3d_set_projection_perspective", F_SetProjectionPerspective, 5, 1},
};

// Matching set and add rows differ only in the Op template argument, so a change to a handler body
// applies to both.
const BuiltinRegistration kTransforms[] = {
    {"d3d_transform_set_identity", F_Identity3D<Op::Set>, 0, 1},
    {"d3d_transform_set_translation", F_Translation<Op::Set>, 3, 1},
    {"d3d_transform_set_scaling", F_Scaling<Op::Set>, 3, 1},
    {"d3d_transform_set_rotation_x", F_Rotation<Op::Set, Matrix_BuildRotationX>, 1, 1},
    {"d3d_transform_set_rotation_y", F_Rotation<Op::Set, Matrix_BuildRotationY>, 1, 1},
    {"d3d_transform_set_rotation_z", F_Rotation<Op::Set, Matrix_BuildRotationZ>, 1, 1},
    {"d3d_transform_set_rotation_axis", F_RotationAxis<Op::Set>, 4, 1},
    {"d3d_transform_add_translation", F_Translation<Op::Add>, 3, 1},
    {"d3d_transform_add_scaling", F_Scaling<Op::Add>, 3, 1},
    {"d3d_transform_add_rotation_x", F_Rotation<Op::Add, Matrix_BuildRotationX>, 1, 1},
    {"d3d_transform_add_rotation_y", F_Rotation<Op::Add, Matrix_BuildRotationY>, 1, 1},
    {"d3d_transform_add_rotation_z", F_Rotation<Op::Add, Matrix_BuildRotationZ>, 1, 1},
    {"d3d_transform_add_rotation_axis", F_RotationAxis<Op::Add>, 4, 1},
    {"d3d_transform_vertex", F_TransformVertex3D, 3, 1},
    {"d3d_transform_stack_clear", F_TransformStackClear, 0, 1},
    {"d3d_transform_stack_empty", F_StackStep<TransformStack_Empty>, 0, 1},
    {"d3d_transform_stack_push", F_StackStep<TransformStack_Push>, 0, 1},
    {"d3d_transform_stack_pop", F_StackStep<TransformStack_Pop>, 0, 1},
    {"d3d_transform_stack_top", F_StackStep<TransformStack_Top>, 0, 1},
    {"d3d_transform_stack_discard", F_StackStep<TransformStack_Discard>, 0, 1},
};

// The row count is deduced from the array type, so it cannot drift from the table, and passing a
// mere pointer does not compile.
template <size_t N>
void Add(const BuiltinRegistration (&rows)[N]) {
    Function_AddTable(rows, static_cast<int32_t>(N));
}

}  // namespace builtins_matrix_detail

// The matrix built-ins, the matrix stack and the legacy transforms have separate initialisers, so
// a caller can register each group on its own.
void InitMatrixFunctions() { builtins_matrix_detail::Add(builtins_matrix_detail::kAlways); }
void InitMatrixStackFunctions() { builtins_matrix_detail::Add(builtins_matrix_detail::kStack); }
// Projections and world transforms are registered together, since both belong to the legacy names.
void InitLegacyTransformFunctions() {
    builtins_matrix_detail::Add(builtins_matrix_detail::kProjections);
    builtins_matrix_detail::Add(builtins_matrix_detail::kTransforms);
}

/* A small native library for the extension-call tests: functions of each
   calling shape the engine dispatches (reals, texts, mixed, 16 reals, a text
   result) and a RegisterCallbacks that keeps the engine's services. */
#include <stdio.h>
#include <string.h>

static int g_calls = 0;

/* The number of calls of any function of this library so far. */
double ext_call_count(void) { return g_calls; }

double ext_add(double a, double b) {
    ++g_calls;
    return a + b;
}

/* Echoes its argument: shows the double a real argument became. */
double ext_echo(double a) {
    ++g_calls;
    return a;
}

/* 1 when the text pointer is null, else its length + 10. */
double ext_text_info(const char* s) {
    ++g_calls;
    return s == NULL ? 1.0 : (double)strlen(s) + 10.0;
}

const char* ext_greet(const char* name) {
    static char buffer[256];
    ++g_calls;
    snprintf(buffer, sizeof buffer, "hello %s", name ? name : "(null)");
    return buffer;
}

/* Mixed order: each argument lands in its own decimal place. */
const char* ext_mixed(double a, const char* s, double b, const char* t) {
    static char buffer[256];
    ++g_calls;
    snprintf(buffer, sizeof buffer, "%g|%s|%g|%s", a, s ? s : "(null)", b, t ? t : "(null)");
    return buffer;
}

const char* ext_null_text(void) {
    ++g_calls;
    return NULL;
}

/* 16 reals weighted by position, so that any swap changes the sum. */
double ext_sum16(double a1, double a2, double a3, double a4, double a5, double a6, double a7, double a8,
                 double a9, double a10, double a11, double a12, double a13, double a14, double a15,
                 double a16) {
    ++g_calls;
    return a1 * 1 + a2 * 2 + a3 * 3 + a4 * 4 + a5 * 5 + a6 * 6 + a7 * 7 + a8 * 8 + a9 * 9 + a10 * 10 +
           a11 * 11 + a12 * 12 + a13 * 13 + a14 * 14 + a15 * 15 + a16 * 16;
}

/* 5 reals with a text result. */
const char* ext_join5(double a, double b, double c, double d, double e) {
    static char buffer[256];
    ++g_calls;
    snprintf(buffer, sizeof buffer, "%g,%g,%g,%g,%g", a, b, c, d, e);
    return buffer;
}

typedef int (*PostMapEvent)(int map, int subKind);
typedef int (*CreateMap)(int n, ...);
typedef void (*MapAddReal)(int map, const char* key, double value);
typedef void (*MapAddString)(int map, const char* key, const char* text);

static PostMapEvent g_post;
static CreateMap g_create;
static MapAddReal g_addReal;
static MapAddString g_addString;

void RegisterCallbacks(void* post, void* create, void* addReal, void* addString) {
    g_post = (PostMapEvent)post;
    g_create = (CreateMap)create;
    g_addReal = (MapAddReal)addReal;
    g_addString = (MapAddString)addString;
}

/* Uses every service: a map with one pair made at once, two pairs added,
   then posted as an asynchronous event of sub-kind 70. Answers the post's
   result, or -1000 when the services were never handed over. */
double ext_use_callbacks(void) {
    int map;
    ++g_calls;
    if (!g_post || !g_create || !g_addReal || !g_addString) return -1000.0;
    map = g_create(1, "first", 1.5, (const char*)NULL);
    g_addReal(map, "score", 12.5);
    g_addString(map, "name", "zed");
    return g_post(map, 70);
}

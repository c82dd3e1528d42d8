// A shared library opened on first use instead of at the program's start.
// Libraries that pull in many others (the MIDI synthesiser, the HTTP client)
// cost every start-up their loading and relocation when the program names
// them as needed; opened here they cost only the runs that use them.
#pragma once

class LazyLibrary {
public:
    // `soname`: the file name the dynamic loader looks up ("libcurl.so.4").
    explicit LazyLibrary(const char* soname) : m_name(soname) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens it on the first call (later calls answer the first one's
    // result); false when it is not there, and then `Error` says why.
    bool Open();
    // A symbol of the opened library, nullptr when it has none (or is not open).
    void* Symbol(const char* name) const;
    // Binds `*fn` to the symbol `name`; false when it is missing.
    template <typename Fn>
    bool Bind(Fn*& fn, const char* name) const {
        fn = reinterpret_cast<Fn*>(Symbol(name));
        return fn != nullptr;
    }
    const char* Name() const { return m_name; }
    const char* Error() const { return m_error; }
    // Opened by this program already (by this object or anyone else).
    static bool IsLoaded(const char* soname);

private:
    const char* m_name;
    void* m_handle = nullptr;
    bool m_tried = false;
    char m_error[256] = {};
};

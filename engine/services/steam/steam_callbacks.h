// Callback and call-result objects: a holder object's member function that
// the Steam client runs when a notice of one callback id arrives
// (CCallback), or when the result of one call handle arrives (CCallResult).
// They register with the client in use (Steam_Api) and unregister themselves
// when destroyed.
#pragma once
#include <cstdint>

#include "services/steam/steam_api.h"

// The client the wrapper talks to (the "not started" client before start-up).
SteamApi* Steam_Api();

class CCallbackBase {
public:
    enum { k_ECallbackFlagsRegistered = 1 };
    CCallbackBase() = default;
    virtual ~CCallbackBase() = default;
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;

    // Delivery: the structure, the IO-failure flag and the call handle
    // (0 for notices).
    virtual void Run(const void* param, bool ioFailure, SteamAPICall_t call) = 0;
    virtual int32_t GetCallbackSizeBytes() const = 0;
    int32_t CallbackId() const { return m_iCallback; }
    bool IsRegistered() const { return (m_nCallbackFlags & k_ECallbackFlagsRegistered) != 0; }

protected:
    uint8_t m_nCallbackFlags = 0;
    int32_t m_iCallback = 0;
};

template <class P, class T>
class CCallback : public CCallbackBase {
public:
    typedef void (T::*Func)(P*);
    CCallback(T* object, Func func) : m_object(object), m_func(func) {
        m_iCallback = P::k_iCallback;
        m_nCallbackFlags |= k_ECallbackFlagsRegistered;
        Steam_Api()->RegisterCallback(this, P::k_iCallback);
    }
    ~CCallback() override { Unregister(); }
    void Unregister() {
        if (!IsRegistered()) return;
        m_nCallbackFlags &= static_cast<uint8_t>(~k_ECallbackFlagsRegistered);
        Steam_Api()->UnregisterCallback(this);
    }
    void Run(const void* param, bool, SteamAPICall_t) override {
        (m_object->*m_func)(static_cast<P*>(const_cast<void*>(param)));
    }
    int32_t GetCallbackSizeBytes() const override { return static_cast<int32_t>(sizeof(P)); }

private:
    T* m_object;
    Func m_func;
};

template <class P, class T>
class CCallResult : public CCallbackBase {
public:
    typedef void (T::*Func)(P*, bool);
    CCallResult() { m_iCallback = P::k_iCallback; }
    ~CCallResult() override { Cancel(); }
    // Replaces any pending call; a handle of 0 registers nothing.
    void Set(SteamAPICall_t call, T* object, Func func) {
        if (m_hAPICall != 0) Steam_Api()->UnregisterCallResult(this, m_hAPICall);
        m_hAPICall = call;
        m_object = object;
        m_func = func;
        if (call != 0) Steam_Api()->RegisterCallResult(this, call);
    }
    bool IsActive() const { return m_hAPICall != 0; }
    void Cancel() {
        if (m_hAPICall == 0) return;
        Steam_Api()->UnregisterCallResult(this, m_hAPICall);
        m_hAPICall = 0;
    }
    void Run(const void* param, bool ioFailure, SteamAPICall_t) override {
        m_hAPICall = 0;
        (m_object->*m_func)(static_cast<P*>(const_cast<void*>(param)), ioFailure);
    }
    int32_t GetCallbackSizeBytes() const override { return static_cast<int32_t>(sizeof(P)); }

private:
    SteamAPICall_t m_hAPICall = 0;
    T* m_object = nullptr;
    Func m_func = nullptr;
};

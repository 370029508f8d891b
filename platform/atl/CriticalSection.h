// CComAutoCriticalSection: a lock that one thread may take again while it holds it, as the
// platform's critical sections allow, and CComCritSecLock, which holds one for a scope.
#pragma once

#include <mutex>

class CComAutoCriticalSection {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

template <class TLock>
class CComCritSecLock {
public:
    explicit CComCritSecLock(TLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CComCritSecLock() { m_lock.Unlock(); }
    CComCritSecLock(const CComCritSecLock&) = delete;
    CComCritSecLock& operator=(const CComCritSecLock&) = delete;

private:
    TLock& m_lock;
};

#pragma once
// Cycle breaking. Objects of the trading library point at each other both ways (a client and
// its parent, an account and its positions); owners hold std::shared_ptr and back references
// are non-owning. Before an owner drops a child it calls SafeRelease, which runs the child's
// Deallocate: the child lets go of everything it holds and clears its back references.
// Deallocate may run twice (release, then destruction) and the second run does nothing.

#include <memory>

namespace kestro {

class ISafeObject
{
public:
    virtual ~ISafeObject();
    virtual void Deallocate() = 0;
};

// Deallocates the object when it implements ISafeObject, then empties the reference.
// A fault raised by Deallocate reaches the caller and the reference is kept.
template <typename T>
void SafeRelease(std::shared_ptr<T> &ref)
{
    if (!ref)
        return;
    if (auto *safe = dynamic_cast<ISafeObject *>(ref.get()))
        safe->Deallocate();
    ref.reset();
}

} // namespace kestro

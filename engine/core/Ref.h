// Reference-counted base of every engine object and the autorelease pool the Director empties at
// the end of each frame. `new T` starts at count 1; `T::create()` returns an autoreleased object.
#pragma once

#include <cstddef>
#include <vector>

namespace lf {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object) { objects_.push_back(object); }
    // Releases every pooled reference (objects released meanwhile may pool others; those go too).
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace lf

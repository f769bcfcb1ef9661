// Reference counts and the frame's autorelease pool.
#include "Ref.h"

#include <algorithm>

#include "Log.h"

namespace lf {

Ref::~Ref() = default;

void Ref::release() {
    // The count is 0 while the destructor runs, so a release made from inside it is logged instead
    // of deleting a second time.
    if (refCount_ == 0) {
        Log(LogLevel::Error, "Ref: release of an object that is already gone");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::clear() {
    while (!objects_.empty()) {
        // Destructors run by release() may pool more objects. Swapping the list out keeps this
        // loop's iterators valid, and the outer loop takes the newcomers next.
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace lf

// A scene: the root of the tree the Director runs. It covers the window; its position places its
// lower-left corner, and scaling and rotation happen around its centre.
#pragma once

#include "Node.h"

namespace lf {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    // Sets the content size to the window size.
    bool init() override;
};

}  // namespace lf

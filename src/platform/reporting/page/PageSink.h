// Where generated pages go, one at a time, as soon as each is complete.
#pragma once

#include "PageModel.h"

namespace korva {

class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void addPage(Page page) = 0;
};

} // namespace korva

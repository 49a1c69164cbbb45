// The factory that fills a section of the tester overlay: it builds each element from the overlay's small prefabs in
// the show's scratch object, and moves it into the section when the section adds it.
#pragma once

#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "sdk/tester/tester_overlay_elements.h"

namespace Ombrel {

// A section's own foldout, made in the scratch object: closed, titled with the section's name.
std::shared_ptr<OverlayElement> MakeSectionFoldout(Tavrin::SceneObject& scratch, const std::string& name,
                                                   Tavrin::IClipboard* clipboard,
                                                   const std::shared_ptr<ShownElements>& shown);
// The factory that fills the section's foldout; every element it makes is kept in `shown` until the next show.
std::shared_ptr<IElementFactory> MakeSectionFactory(Tavrin::SceneObject& scratch,
                                                    std::shared_ptr<OverlayElement> section, const std::string& name,
                                                    Tavrin::IClipboard* clipboard,
                                                    const std::shared_ptr<ShownElements>& shown);

}  // namespace Ombrel

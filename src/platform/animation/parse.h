#pragma once
// Readers of the three animation content files (formats in docs/content.md). Each returns
// nothing (logged) when it refuses the text.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation.h"

namespace animation {

std::shared_ptr<Skeleton> ParseSkeleton(std::string_view text);
std::optional<std::vector<std::shared_ptr<Clip>>> ParseClips(std::string_view text, const Skeleton& skeleton);
using ClipLookup = std::function<std::shared_ptr<const Clip>(const std::string& name)>;
std::shared_ptr<Controller> ParseController(const std::string& name, std::string_view text, const ClipLookup& clips);

}  // namespace animation

// The shared skeleton and its content file.
#include "platform/animation.h"
#include "platform/animation/content_reader.h"
#include "platform/animation/parse.h"

namespace animation {

// Linear search that returns the position in bones, or -1 when no bone has the name.
int Skeleton::Find(std::string_view name) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<Skeleton> ParseSkeleton(std::string_view text) {
  auto skeleton = std::make_shared<Skeleton>();
  bool read = content::ReadStatements(text, "skeleton", [&](const std::string& word, std::istringstream& in) {
    Bone bone;
    if (word != "bone" || !(in >> bone.name) || !content::Vector(in, "at", bone.rest)) return std::string("unreadable");
    // The bone is appended only after this check, so Find sees just the earlier lines and every
    // name in the skeleton is unique.
    if (skeleton->Find(bone.name) >= 0) return "a second bone " + bone.name;
    std::string more;
    // The line may end after the vector; a further word must be "attach" with a name behind it.
    if (in >> more && (more != "attach" || !(in >> bone.attach))) return std::string("unreadable");
    if (!content::NothingLeft(in)) return std::string("unreadable");
    skeleton->bones.push_back(std::move(bone));
    return std::string();
  });
  if (!read) return nullptr;
  // The comma expression reports the refusal, then returns null.
  if (skeleton->bones.empty()) return content::Refuse("skeleton", 0, "no bones"), nullptr;
  return skeleton;
}

}  // namespace animation

// Search and in-order stepping of an index.
#include <algorithm>

#include "storage/btree.h"
#include "storage/btree_node.h"
#include "storage/page_io.h"

namespace zan::pf::btree {
namespace {

// The key length must be set along with the bytes, because every offset that the node's accessors
// compute depends on it.
FileError Load(FileControl& f, uint16_t part, uint32_t position, Node* node) {
  node->key_length = f.parts[part].key_length;
  return ReadPage(f, part, position, node->bytes.data());
}

// Checks the height and root of an index before a walk.
FileError Start(FileControl& f, uint16_t part, uint32_t* root, uint16_t* height) {
  *root = Root(f, part);
  *height = Height(f, part);
  // An index without entries still needs a root page: height 0 or a missing root counts as
  // corruption, not as empty. The upper limit also bounds how many levels Search and DescendEdge
  // walk.
  if (*height == 0 || *height > format::kMaxHeight || *root == format::kNone)
    return FileError::kIndexCorrupted;
  return FileError::kNone;
}

// A child on the way down: inner nodes must name real pages, leaves none.
FileError ChildToDescend(const Node& node, uint32_t i, uint32_t* child) {
  *child = node.child(i);
  return *child == format::kNone ? FileError::kIndexCorrupted : FileError::kNone;
}

// Descends from `node_position` at level `level` always taking the first (or last)
// child, appending the leaf gap to the path.
FileError DescendEdge(FileControl& f, uint16_t part, uint32_t node_position, size_t level,
                      bool leftmost, Path* path) {
  uint16_t height = Height(f, part);
  Node node;
  for (;;) {
    FileError e = Load(f, part, node_position, &node);
    if (e != FileError::kNone) return e;
    // A node with n entries has n + 1 children, so the last child, and in a leaf the gap after the
    // last entry, has index n.
    uint16_t index = leftmost ? 0 : node.count();
    path->push_back(PathElement{node_position, index});
    // The leaf test comes before the child is read, since a leaf's children are none and would be
    // reported as corruption.
    if (level + 1 >= height) return FileError::kNone;
    e = ChildToDescend(node, index, &node_position);
    if (e != FileError::kNone) return e;
    ++level;
  }
}

}  // namespace

// The file's compare function answers relative to kKeyEqual; subtracting it gives the usual
// negative, zero or positive result that the callers test.
int CompareKeys(const PartState& p, const uint8_t* a, const uint8_t* b) {
  return p.compare(a, b, p.key_length) - kKeyEqual;
}

// Equal keys are ordered by record position, which gives duplicates a fixed order. Positions
// compare as signed numbers, so 0x80000000 sorts before 0; searching and inserting must agree on
// this.
int CompareEntries(const PartState& p, const uint8_t* a, uint32_t pa, const uint8_t* b,
                   uint32_t pb) {
  int c = CompareKeys(p, a, b);
  if (c != 0) return c;
  int32_t sa = static_cast<int32_t>(pa), sb = static_cast<int32_t>(pb);
  return sa < sb ? -1 : sa > sb ? 1 : 0;
}

// Fills the path with one element per level, root first, each holding the gap where the target
// falls. The walk goes down to a leaf even when an inner entry matches: it takes the child left of
// that entry, and NextFromGap later climbs back to it. `position` matters only for the entry
// targets.
FileError Search(FileControl& f, uint16_t part, const uint8_t* key, uint32_t position,
                 Target target, Path* path) {
  path->clear();
  const PartState& p = f.parts[part];
  uint32_t node_position;
  uint16_t height;
  FileError e = Start(f, part, &node_position, &height);
  if (e != FileError::kNone) return e;
  Node node;
  for (uint16_t level = 0; level < height; ++level) {
    e = Load(f, part, node_position, &node);
    if (e != FileError::kNone) return e;
    // Bisection for the first entry not "before" the target; the entries are ordered,
    // so this finds what a scan from the first entry would.
    uint32_t lo = 0, hi = node.count();
    // Entries below lo are before the target and entries from hi on are not. With keys 10, 20, 20,
    // 30 and key 20, kKeyAtLeast ends at gap 1 and kKeyAbove at gap 3.
    while (lo < hi) {
      uint32_t mid = (lo + hi) / 2;
      int c;
      switch (target) {
        case Target::kKeyAtLeast: c = CompareKeys(p, node.key(mid), key) < 0 ? -1 : 1; break;
        case Target::kKeyAbove: c = CompareKeys(p, node.key(mid), key) <= 0 ? -1 : 1; break;
        case Target::kEntryAtLeast:
          c = CompareEntries(p, node.key(mid), node.record(mid), key, position) < 0 ? -1 : 1;
          break;
        default:
          c = CompareEntries(p, node.key(mid), node.record(mid), key, position) <= 0 ? -1 : 1;
          break;
      }
      if (c < 0) lo = mid + 1;
      else hi = mid;
    }
    path->push_back(PathElement{node_position, static_cast<uint16_t>(lo)});
    if (level + 1 < height) {
      e = ChildToDescend(node, lo, &node_position);
      if (e != FileError::kNone) return e;
    }
  }
  return FileError::kNone;
}

FileError LeftmostGap(FileControl& f, uint16_t part, Path* path) {
  path->clear();
  uint32_t root;
  uint16_t height;
  FileError e = Start(f, part, &root, &height);
  return e != FileError::kNone ? e : DescendEdge(f, part, root, 0, true, path);
}

FileError RightmostGap(FileControl& f, uint16_t part, Path* path) {
  path->clear();
  uint32_t root;
  uint16_t height;
  FileError e = Start(f, part, &root, &height);
  return e != FileError::kNone ? e : DescendEdge(f, part, root, 0, false, path);
}

// Turns a gap into the entry to its right. Gap i of an inner node is also the child i the path
// went through, and entry i follows that child, so climbing needs no change of index. Past the
// last entry the path ends up empty, with found false and no error.
FileError NextFromGap(FileControl& f, uint16_t part, Path* path, bool* found) {
  *found = false;
  Node node;
  while (!path->empty()) {
    PathElement& last = path->back();
    FileError e = Load(f, part, last.node, &node);
    if (e != FileError::kNone) return e;
    if (last.index < node.count()) {
      *found = true;
      return FileError::kNone;
    }
    path->pop_back();
  }
  return FileError::kNone;
}

// Mirror of NextFromGap: the entry left of gap i is i - 1, so the index is decremented. No page is
// read, as an index above 0 already proves that an entry lies to the left.
FileError PreviousFromGap(FileControl&, uint16_t, Path* path, bool* found) {
  *found = false;
  while (!path->empty()) {
    PathElement& last = path->back();
    if (last.index > 0) {
      --last.index;
      *found = true;
      return FileError::kNone;
    }
    path->pop_back();
  }
  return FileError::kNone;
}

// Expects a path standing on an entry, as NextFromGap or PreviousFromGap leaves it. After an inner
// entry the next one is the first in the subtree to its right; after a leaf entry it is in the
// same leaf or in an ancestor.
FileError Successor(FileControl& f, uint16_t part, Path* path, bool* found) {
  *found = false;
  if (path->empty()) return FileError::kNone;
  size_t level = path->size() - 1;
  // This refers into the path, which DescendEdge extends, so it is used only before that call.
  PathElement& on = path->back();
  ++on.index;  // the gap after the entry, at this level
  if (level + 1 < Height(f, part)) {
    Node node;
    FileError e = Load(f, part, on.node, &node);
    if (e != FileError::kNone) return e;
    // Index n is still valid here, as it names the rightmost child; anything above it means the
    // path does not fit the node.
    if (on.index > node.count()) return FileError::kIndexCorrupted;
    uint32_t child;
    e = ChildToDescend(node, on.index, &child);
    if (e != FileError::kNone) return e;
    e = DescendEdge(f, part, child, level + 1, true, path);
    if (e != FileError::kNone) return e;
  }
  return NextFromGap(f, part, path, found);
}

// Entry i has child i on its left, so the descent starts without changing the index. From inner
// entry 2 it goes down child 2 to the last gap of a leaf, say 5, and PreviousFromGap makes that
// entry 4.
FileError Predecessor(FileControl& f, uint16_t part, Path* path, bool* found) {
  *found = false;
  if (path->empty()) return FileError::kNone;
  size_t level = path->size() - 1;
  PathElement& on = path->back();  // the gap before the entry is its own index
  if (level + 1 < Height(f, part)) {
    Node node;
    FileError e = Load(f, part, on.node, &node);
    if (e != FileError::kNone) return e;
    if (on.index > node.count()) return FileError::kIndexCorrupted;
    uint32_t child;
    e = ChildToDescend(node, on.index, &child);
    if (e != FileError::kNone) return e;
    e = DescendEdge(f, part, child, level + 1, false, path);
    if (e != FileError::kNone) return e;
  }
  return PreviousFromGap(f, part, path, found);
}

// The path must stand on an entry: a gap after the last one is refused. `key` must have room for
// the index's full key length.
FileError EntryAt(FileControl& f, uint16_t part, const Path& path, uint8_t* key,
                  uint32_t* position) {
  if (path.empty()) return FileError::kIndexCorrupted;
  Node node;
  FileError e = Load(f, part, path.back().node, &node);
  if (e != FileError::kNone) return e;
  if (path.back().index >= node.count()) return FileError::kIndexCorrupted;
  std::memcpy(key, node.key(path.back().index), node.key_length);
  *position = node.record(path.back().index);
  return FileError::kNone;
}

FileError Contains(FileControl& f, uint16_t part, const uint8_t* key, uint32_t position,
                   bool* exists) {
  *exists = false;
  Path path;
  FileError e = Search(f, part, key, position, Target::kEntryAtLeast, &path);
  bool found = false;
  if (e == FileError::kNone) e = NextFromGap(f, part, &path, &found);
  if (e != FileError::kNone || !found) return e;
  uint8_t k[format::kMaxKey];
  uint32_t q;
  e = EntryAt(f, part, path, k, &q);
  // The search yields the first entry at or after the pair, which may be a larger one, so both
  // parts are compared again.
  if (e == FileError::kNone) *exists = q == position && CompareKeys(f.parts[part], k, key) == 0;
  return e;
}

FileError FirstAtLeast(FileControl& f, uint16_t part, const uint8_t* key, uint8_t* found_key,
                       uint32_t* found_position, bool* found) {
  Path path;
  // The position is a filler, since kKeyAtLeast compares keys alone.
  FileError e = Search(f, part, key, format::kNone, Target::kKeyAtLeast, &path);
  if (e == FileError::kNone) e = NextFromGap(f, part, &path, found);
  if (e != FileError::kNone || !*found) return e;
  return EntryAt(f, part, path, found_key, found_position);
}

}  // namespace zan::pf::btree

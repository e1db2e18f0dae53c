// The web of the spider duel as plain indices: coin nodes joined by strands, read once from the
// names of the scene's objects, re-rolled each round (random start nodes and strand cuts that
// cut nobody off) and broken piece by piece as the spiders move. WebcrawlView owns one and
// turns what it reports into coins, glows, effects and sounds; nothing here touches the engine,
// so the rules are tested and benchmarked on their own.
// Rules:
// - Strand names split by their length into two node names (SplitStrandName); a name that
//   matches no node leaves that end empty, and a strand with an empty end belongs to no node
//   and never breaks. Equal names make a one-node strand (decoration on that node).
// - Each node keeps the strands that touch it in strand order, each once, so the destinations
//   of a node come out in strand order, a node joined twice listed twice.
// - A node always reaches itself, even with no strand at all.
// - Random draws come in one fixed order: green's start index, yellow's start index, then one
//   uniform per strand in strand order, whether or not that strand could be cut.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tf {

class WC_WebGraph {
 public:
  static constexpr int kNone = -1;
  // A strand is cut when its uniform draw is at most this and the cut strands nobody.
  static constexpr float kCutChance = 0.4f;

  struct Strand {
    std::string name;
    int nodeA = kNone;
    int nodeB = kNone;           // nodeA again for a one-node strand
    bool isTransitional = false;  // joins two different nodes
    bool intact = true;
    bool HasNode(int node) const { return node != kNone && (nodeA == node || nodeB == node); }
    // The end that is not `node` (kNone for a one-node strand).
    int Other(int node) const;
  };
  struct Node {
    std::string name;
    std::vector<int> strands;  // the strands with this node as an end, in strand order, each once
  };
  // What one break-off did, in the order it happened.
  struct Removal {
    std::vector<int> nodes;    // nodes broken off
    std::vector<int> strands;  // strands broken
    void Clear() {
      nodes.clear();
      strands.clear();
    }
  };
  // The two names a strand's name joins ("" for an end the table leaves empty).
  static std::pair<std::string, std::string> SplitStrandName(std::string_view name);
  // The coin a node pays for a uniform u: below 0.5 pays 1, 0.75 pays 2, 0.9 pays 3, 0.99
  // pays 4, else 5.
  static int CoinValue(float u);

  // The web from the node names and strand names, both in scene order.
  void Build(const std::vector<std::string>& nodeNames, const std::vector<std::string>& strandNames);
  // The first node with that name, or kNone.
  int FindNode(std::string_view name) const;

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<Strand>& strands() const { return strands_; }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  int strandCount() const { return static_cast<int>(strands_.size()); }
  const Strand& strand(int i) const { return strands_[static_cast<size_t>(i)]; }
  const Node& node(int i) const { return nodes_[static_cast<size_t>(i)]; }

  // Every strand intact again (a new round).
  void ResetStrands();
  void SetStrandIntact(int strand, bool intact) { strands_[static_cast<size_t>(strand)].intact = intact; }

  // The other ends of the node's intact two-node strands, in strand order (kNone gives none).
  std::vector<int> GetAvailableDestinations(int node) const;
  void GetAvailableDestinations(int node, std::vector<int>& oDestinations) const;
  int CountAvailableDestinations(int node) const;
  // A depth-first search over intact two-node strands.
  bool ExistPath(int start, int destination) const;
  // Whether cutting the strand leaves both spiders a way to both of its ends, and each end
  // more than two ways on. The strand is intact again afterwards.
  bool CanLinkBeDisabled(int strand, int greenNode, int yellowNode);
  // Cuts strands at random for a round whose spiders stand on the two nodes: one draw of
  // `uniform` per strand, in strand order.
  void CutStrands(const std::function<float()>& uniform, int greenNode, int yellowNode);
  // Breaks the node off: every intact strand on it breaks, and each other end that neither
  // spider can reach any more follows, through the whole cut-off piece.
  void RemoveNode(int node, int greenNode, int yellowNode, Removal& oRemoval);
  // Breaks the node off when neither spider has a path to it.
  void ConsiderForRemoval(int node, int greenNode, int yellowNode, Removal& oRemoval);

 private:
  std::vector<Node> nodes_;
  std::vector<Strand> strands_;
  // Scratch of ExistPath, kept to spare allocations in the round's cutting.
  mutable std::vector<uint8_t> visited_;
  mutable std::vector<int> stack_;
};

}  // namespace tf

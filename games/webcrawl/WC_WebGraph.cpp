/*
 * Holds the web as two index-linked lists and answers which nodes a spider can still reach. Build
 * fills both lists and sizes the search scratch, so it comes before the rest; a round then
 * restores the strands, cuts some at random and breaks nodes off as spiders leave them. Breaking a
 * strand clears its intact flag and leaves the lists as they were, so the next round can restore
 * it. The path search writes to shared scratch, so two must not run on one graph at the same time.
 */
#include "games/webcrawl/WC_WebGraph.h"

#include <algorithm>

namespace tf {

int WC_WebGraph::Strand::Other(int node) const {
  // One-node strands stop here, otherwise they would offer a node as its own destination.
  if (!isTransitional) return kNone;
  if (nodeA == node) return nodeB;
  if (nodeB == node) return nodeA;
  return kNone;
}

std::pair<std::string, std::string> WC_WebGraph::SplitStrandName(std::string_view name) {
  switch (name.size()) {
    case 2: return {std::string(name.substr(0, 1)), std::string(name.substr(1, 1))};
    case 3:
      // A two-character first name ends in 1 or 2 (A1B, B2C); any other middle character
      // starts the second name (AB2, A3B as A and 3B).
      if (name[1] == '1' || name[1] == '2') return {std::string(name.substr(0, 2)), std::string(name.substr(2, 1))};
      return {std::string(name.substr(0, 1)), std::string(name.substr(1, 2))};
    case 4: return {std::string(name.substr(0, 2)), std::string(name.substr(2, 2))};
    default: return {};
  }
}

int WC_WebGraph::CoinValue(float u) {
  if (u < 0.5f) return 1;
  if (u < 0.75f) return 2;
  if (u < 0.9f) return 3;
  if (u < 0.99f) return 4;
  return 5;
}

void WC_WebGraph::Build(const std::vector<std::string>& nodeNames, const std::vector<std::string>& strandNames) {
  nodes_.clear();
  strands_.clear();
  nodes_.reserve(nodeNames.size());
  for (const std::string& n : nodeNames) nodes_.push_back(Node{n, {}});
  strands_.reserve(strandNames.size());
  for (const std::string& n : strandNames) {
    // A name of fewer than 2 or more than 4 characters splits into two empty names, which are
    // equal, so the strand gets no ends and counts as a one-node strand.
    const auto [first, second] = SplitStrandName(n);
    Strand s;
    s.name = n;
    s.nodeA = first.empty() ? kNone : FindNode(first);
    if (first == second) {
      s.nodeB = s.nodeA;
      s.isTransitional = false;
    } else {
      s.nodeB = second.empty() ? kNone : FindNode(second);
      s.isTransitional = true;
    }
    strands_.push_back(std::move(s));
  }
  // A second pass in index order gives each node an ascending strand list. A strand with one
  // unmatched end is still listed on the end that matched.
  for (int i = 0; i < strandCount(); ++i) {
    const Strand& s = strands_[static_cast<size_t>(i)];
    if (s.nodeA != kNone) nodes_[static_cast<size_t>(s.nodeA)].strands.push_back(i);
    if (s.nodeB != kNone && s.nodeB != s.nodeA) nodes_[static_cast<size_t>(s.nodeB)].strands.push_back(i);
  }
  // ExistPath indexes this by node, so its size must match the node count.
  visited_.assign(nodes_.size(), 0);
  stack_.clear();
  stack_.reserve(nodes_.size());
}

int WC_WebGraph::FindNode(std::string_view name) const {
  for (int i = 0; i < nodeCount(); ++i)
    if (nodes_[static_cast<size_t>(i)].name == name) return i;
  return kNone;
}

void WC_WebGraph::ResetStrands() {
  for (Strand& s : strands_) s.intact = true;
}

void WC_WebGraph::GetAvailableDestinations(int node, std::vector<int>& oDestinations) const {
  oDestinations.clear();
  if (node < 0 || node >= nodeCount()) return;
  for (int i : nodes_[static_cast<size_t>(node)].strands) {
    const Strand& s = strands_[static_cast<size_t>(i)];
    if (!s.intact) continue;
    const int other = s.Other(node);
    if (other != kNone) oDestinations.push_back(other);
  }
}

std::vector<int> WC_WebGraph::GetAvailableDestinations(int node) const {
  std::vector<int> out;
  GetAvailableDestinations(node, out);
  return out;
}

int WC_WebGraph::CountAvailableDestinations(int node) const {
  if (node < 0 || node >= nodeCount()) return 0;
  int count = 0;
  for (int i : nodes_[static_cast<size_t>(node)].strands) {
    const Strand& s = strands_[static_cast<size_t>(i)];
    if (s.intact && s.Other(node) != kNone) ++count;
  }
  return count;
}

bool WC_WebGraph::ExistPath(int start, int destination) const {
  if (start == destination) return true;  // a node reaches itself, with or without strands
  if (start < 0 || start >= nodeCount() || destination < 0 || destination >= nodeCount()) return false;
  std::fill(visited_.begin(), visited_.end(), uint8_t{0});
  stack_.clear();
  // Nodes are marked when pushed, so each is pushed at most once and loops in the web cannot keep
  // the search running.
  visited_[static_cast<size_t>(start)] = 1;
  stack_.push_back(start);
  while (!stack_.empty()) {
    const int top = stack_.back();
    if (top == destination) return true;
    // The first destination not visited yet goes on the stack; a node with none left is done.
    int next = kNone;
    for (int i : nodes_[static_cast<size_t>(top)].strands) {
      const Strand& s = strands_[static_cast<size_t>(i)];
      if (!s.intact) continue;
      const int other = s.Other(top);
      if (other != kNone && !visited_[static_cast<size_t>(other)]) {
        next = other;
        break;
      }
    }
    if (next == kNone) {
      stack_.pop_back();
    } else {
      visited_[static_cast<size_t>(next)] = 1;
      stack_.push_back(next);
    }
  }
  return false;
}

bool WC_WebGraph::CanLinkBeDisabled(int strand, int greenNode, int yellowNode) {
  if (strand < 0 || strand >= strandCount()) return false;
  Strand& s = strands_[static_cast<size_t>(strand)];
  if (!s.intact || !s.isTransitional || s.nodeA == kNone || s.nodeB == kNone) return false;
  // The count includes this strand, so 3 ways drop to 2 after the cut, and an end with just 2
  // refuses it.
  if (CountAvailableDestinations(s.nodeA) <= 2 || CountAvailableDestinations(s.nodeB) <= 2) return false;
  // The strand is broken for the length of the test, so the searches have to find ways round it.
  s.intact = false;
  const bool answer = ExistPath(greenNode, s.nodeA) && ExistPath(yellowNode, s.nodeA) &&
                      ExistPath(greenNode, s.nodeB) && ExistPath(yellowNode, s.nodeB);
  s.intact = true;
  return answer;
}

void WC_WebGraph::CutStrands(const std::function<float()>& uniform, int greenNode, int yellowNode) {
  for (int i = 0; i < strandCount(); ++i) {
    const float u = uniform();  // drawn for every strand, so later strands see the same draws
    // Cuts add up: each test sees the strands cut before it, so strand order decides which later
    // ones must stay.
    if (u <= kCutChance && CanLinkBeDisabled(i, greenNode, yellowNode)) strands_[static_cast<size_t>(i)].intact = false;
  }
}

void WC_WebGraph::RemoveNode(int node, int greenNode, int yellowNode, Removal& oRemoval) {
  if (node < 0 || node >= nodeCount()) return;
  // A ring can list its first node twice: in a cut-off triangle X, Y, Z, starting at X can give X,
  // Y, Z, X, since Z's last strand leads back. Callers must accept repeats.
  oRemoval.nodes.push_back(node);
  // Index loop: the recursion below breaks strands of other nodes but never adds to this list.
  const std::vector<int>& touching = nodes_[static_cast<size_t>(node)].strands;
  for (size_t k = 0; k < touching.size(); ++k) {
    const int i = touching[k];
    Strand& s = strands_[static_cast<size_t>(i)];
    if (!s.intact) continue;
    // Broken before the recursion, so the search cannot go back over it and each deeper call has
    // one intact strand fewer, which ends the recursion.
    s.intact = false;
    oRemoval.strands.push_back(i);
    const int other = s.Other(node);
    if (other != kNone) ConsiderForRemoval(other, greenNode, yellowNode, oRemoval);
  }
}

void WC_WebGraph::ConsiderForRemoval(int node, int greenNode, int yellowNode, Removal& oRemoval) {
  // A spider's own node has a path to itself, so it stays even when its strands are gone.
  if (!ExistPath(greenNode, node) && !ExistPath(yellowNode, node)) RemoveNode(node, greenNode, yellowNode, oRemoval);
}

}  // namespace tf

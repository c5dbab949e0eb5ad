// The standard controls' models at the sizes the program reaches: a sorted list filled
// line by line (the company and account lists), prefix searches in it, typing into an
// edit at its default limit, and re-wrapping the 1800-character invoice comment.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/win/edit_state.h"
#include "platform/win/listbox_state.h"

namespace {

using namespace zan::controls;

std::string LineText(int i) {
  // Padded columns as the program builds them: number padded to 10, name after it.
  std::string number = std::to_string((i * 7919) % 100000);
  number.resize(10, ' ');
  return number + "Customer " + std::to_string(i);
}

void BM_SortedListAdd(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ListState list;
    list.order = ListOrder::Sorted;
    for (int i = 0; i < count; ++i) benchmark::DoNotOptimize(ListAdd(list, LineText(i)));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortedListAdd)->Arg(1000)->Arg(10000);

void BM_ListFindPrefix(benchmark::State& state) {
  ListState list;
  list.order = ListOrder::Sorted;
  for (int i = 0; i < 10000; ++i) (void)ListAdd(list, LineText(i));
  int start = -1;
  for (auto _ : state) {
    start = ListFind(list, start, "9", ListMatch::Prefix);
    benchmark::DoNotOptimize(start);
  }
}
BENCHMARK(BM_ListFindPrefix);

void BM_EditTypeToTheLimit(benchmark::State& state) {
  for (auto _ : state) {
    EditState edit;
    for (size_t i = 0; i < kDefaultEditLimit; ++i) benchmark::DoNotOptimize(EditChar(edit, 'a' + static_cast<char>(i % 26)));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kDefaultEditLimit));
}
BENCHMARK(BM_EditTypeToTheLimit);

void BM_EditWrapComment(benchmark::State& state) {
  EditState edit;
  edit.lines = EditLines::Multi;
  std::string comment;
  while (comment.size() < 1800) comment += "Delivered to the back door, signed by the manager. ";
  comment.resize(1800);
  EditSetText(edit, comment);
  // About 6 pixels a character, a field 300 pixels wide.
  const EditMeasure measure = [](std::string_view piece) { return static_cast<int>(piece.size()) * 6; };
  for (auto _ : state) {
    EditWrap(edit, 300, measure);
    benchmark::DoNotOptimize(edit.wrap.size());
  }
}
BENCHMARK(BM_EditWrapComment);

}  // namespace

BENCHMARK_MAIN();

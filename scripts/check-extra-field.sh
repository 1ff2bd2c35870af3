#!/usr/bin/env bash
# Builds a scratch copy of the tree with a thirteenth printed field (a stub row 备注 that prints the
# payee) and runs the test that every field of the table reaches the grid, the save and the print.
# Not part of the test command: it builds the libraries once more. The whole-sequence tests of the
# print engine pin the twelve fields' texts and are expected to differ there.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d /tmp/vozaroz-extra-field.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z | xargs -0 cp --parents -t "$scratch"
cd "$scratch"
sed -i 's/inline constexpr int FieldCount = 12;/inline constexpr int FieldCount = 13;/; s/^    StubPurpose,$/    StubPurpose,\n    StubRemark,/' \
    cheque/PrintField.h
sed -i 's/^\(    {F::StubPurpose, .*\)$/\1\n    {F::StubRemark, u"备注:", u"存根备注", S::Text, std::nullopt, false, payee},/' cheque/PrintField.cpp
grep -q StubRemark cheque/PrintField.h && grep -q StubRemark cheque/PrintField.cpp
cmake --preset default >/dev/null
cmake --build --preset default --target tst_window_layoutcommands tst_layoutsaver tst_calibration_sheet
export QT_QPA_PLATFORM=offscreen
build/default/bin/tst_window_layoutcommands everyPrintedFieldReachesTheGridTheSaveAndThePrint
build/default/bin/tst_layoutsaver
build/default/bin/tst_calibration_sheet

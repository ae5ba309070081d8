#!/usr/bin/env bash
# Brings the translation sources up to date with the program's texts: lupdate reads every text
# marked for translation (tr(), QCoreApplication::translate, QT_TRANSLATE_NOOP and UiText) and
# adds the new ones to each .ts file as unfinished; texts that are gone are dropped.
# Usage: scripts/update-translations.sh [FOLDER]   (the .ts files of FOLDER, default translations/)
# With THERMOGRAPH_KEEP_VANISHED=1 the texts that are gone stay, marked vanished (for the check).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-translations}
lupdate=/usr/lib/qt5/bin/lupdate
[ -x "$lupdate" ] || lupdate=lupdate
obsolete=(-no-obsolete)
[ "${THERMOGRAPH_KEEP_VANISHED:-0}" = 1 ] && obsolete=()
for language in en zh_CN; do
  "$lupdate" -silent -locations none "${obsolete[@]}" -extensions cpp,h \
    -tr-function-alias QT_TRANSLATE_NOOP+=UiText -target-language "$language" \
    src -ts "$folder/thermograph_$language.ts"
done

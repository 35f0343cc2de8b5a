#!/usr/bin/env bash
# Makes a Wine prefix fit to run GromfPad: tools/wine-prefix.sh PREFIX
# Never asks for Mono or Gecko, and gives the prefix the fonts the program's windows use.
set -euo pipefail

prefix=${1:?usage: tools/wine-prefix.sh PREFIX}
export WINEPREFIX=$prefix WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=${WINEDEBUG:--all}
mkdir -p "$(dirname "$prefix")"
wineboot -i </dev/null
wineserver -w

# Debian's Wine 8 leaves C:\windows\Fonts empty: without its own fonts the title bar's buttons (Marlett)
# and Tahoma fall back to other fonts.
for fonts in /usr/share/wine/fonts /usr/lib/wine/fonts /opt/wine-stable/share/wine/fonts; do
    if compgen -G "$fonts/*.ttf" >/dev/null; then
        cp -n "$fonts"/*.ttf "$prefix/drive_c/windows/Fonts/"
        break
    fi
done

# Verdana is not free to install here; DejaVu Sans, drawn from the same Vera design, has its shapes and
# metrics and a bold italic face, which Wine's own fallback lacks.
if fc-list 'DejaVu Sans' | grep -q .; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /t REG_SZ /d 'DejaVu Sans' /f >/dev/null
    wineserver -w
fi

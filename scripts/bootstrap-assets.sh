#!/usr/bin/env bash
# Installs what the sound generator and its contact sheet of spectrograms need
# (make sounds), also without scripts/bootstrap.sh: beyond it, the synthesizer
# and its General MIDI sound font. Only what is missing, as root; the build and
# the tests do not need these.
set -euo pipefail

PACKAGES=(sox libsox-fmt-mp3 lame ffmpeg espeak-ng fluidsynth fluid-soundfont-gm fluid-soundfont-gs python3
  imagemagick fontconfig fonts-wqy-microhei)

todo=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || todo+=("$p")
done
if [ ${#todo[@]} -gt 0 ]; then
  echo "bootstrap-assets: installing: ${todo[*]}"
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${todo[@]}" >/dev/null
fi
echo "bootstrap-assets: ready"

import QtQuick
import "parts"

// A free reward of the track.
BattlePassRewardCard {}

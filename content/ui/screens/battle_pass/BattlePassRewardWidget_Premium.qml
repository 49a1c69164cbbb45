import QtQuick
import "parts"

// A premium reward of the track.
BattlePassRewardCard { premium: true }

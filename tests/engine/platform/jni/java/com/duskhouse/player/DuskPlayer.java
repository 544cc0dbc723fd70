package com.duskhouse.player;

// Stands in for the phone build's player class: its running activity records every call
// the game makes, so a test can read them back.
public class DuskPlayer {
    public static Object currentActivity = new RecordingActivity();

    public static String record() {
        return RecordingActivity.calls.toString();
    }
}

class RecordingActivity {
    static final StringBuilder calls = new StringBuilder();

    public void ChaPing() { calls.append("ChaPing;"); }
    public void KeFu() { calls.append("KeFu;"); }
    public void GameVideo1(String kind) { calls.append("GameVideo1(").append(kind).append(");"); }
}

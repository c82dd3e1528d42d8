// Writes a small Ogg Vorbis file of sine tones for the tests:
//   make_ogg OUT.ogg CHANNELS RATE FRAMES [AMPLITUDE]
// Channel k carries a tone of 220 × (k + 1) Hz. This tool links the
// reference encoder; the engine links only the integer decoder, so the two
// never meet in one binary.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Generates the tones in blocks of at most 1024 frames, passes them through the Vorbis encoder and
// wraps the resulting packets in Ogg pages written straight to the output. The three header
// packets go first, then audio, then an empty write that ends the stream. Wrong usage returns 2, a
// failed setup 1.
int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: make_ogg OUT.ogg CHANNELS RATE FRAMES [AMPLITUDE]\n");
        return 2;
    }
    const int channels = atoi(argv[2]);
    const long rate = atol(argv[3]);
    const long frames = atol(argv[4]);
    const double amplitude = argc > 5 ? atof(argv[5]) : 0.5;
    FILE* out = fopen(argv[1], "wb");
    if (out == nullptr || channels < 1 || rate < 1 || frames < 0) return 1;

    vorbis_info vi;
    vorbis_info_init(&vi);
    // -0.1 is the lowest quality the encoder accepts, which keeps the file small.
    if (vorbis_encode_init_vbr(&vi, channels, rate, -0.1f) != 0) return 1;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flush forces out pages that are not full, so the audio starts on a fresh page, as Ogg Vorbis
    // requires.
    while (ogg_stream_flush(&os, &page)) {
        fwrite(page.header, 1, page.header_len, out);
        fwrite(page.body, 1, page.body_len, out);
    }
    long written = 0;
    bool eos = false;
    while (!eos) {
        // With 2500 frames the passes take 1024, 1024 and 452, and the next gets 0.
        const long n = frames - written < 1024 ? frames - written : 1024;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // The time counts from the start of the file, not of the block, so the sine runs on
            // without a jump between blocks.
            for (long i = 0; i < n; ++i)
                for (int k = 0; k < channels; ++k)
                    buffer[k][i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 220.0 * (k + 1) *
                                                                           static_cast<double>(written + i) / rate));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            written += n;
        } else {
            // Zero samples mark the end of input; the encoder then drains what it holds and flags
            // the last packet. With FRAMES 0 this happens on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        }
        // The encoder buffers input, so one write may yield no block or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    fwrite(page.header, 1, page.header_len, out);
                    fwrite(page.body, 1, page.body_len, out);
                    // The loop ends on the page that carries the end-of-stream flag, not when the
                    // samples run out, so the trailing packets are written too.
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fclose(out);
    return 0;
}
